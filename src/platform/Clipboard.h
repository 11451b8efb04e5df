#pragma once
// The system clipboard, opened for one command at a time.
//
//   OpenClipboardFor(owner)  opens it, or nullopt when another program holds it
//   Clipboard::Put...        replaces one format's data (after Empty)
//   Clipboard::Get...        reads one format's data; nullopt when it is not there
//
// The clipboard is closed when the Clipboard object goes, on every path.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora::platform {

// The number of the "VariableClipboard" format, registered on first use; 0
// when the system refused it.
UINT VariableClipboardFormat();

// True when the clipboard offers `format` now; no need to open it. False for
// format 0.
bool ClipboardOffers(UINT format);

class Clipboard {
 public:
  Clipboard(Clipboard&& other) noexcept;
  Clipboard& operator=(Clipboard&&) = delete;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  ~Clipboard();

  // Takes ownership of the clipboard and drops what it held; false when the
  // system refuses.
  [[nodiscard]] bool Empty();
  // Puts the bytes in a movable, shareable, zero-filled block; false when
  // the block cannot be made or the system does not take it.
  [[nodiscard]] bool PutBytes(UINT format, std::span<const std::uint8_t> bytes);
  // As CF_UNICODETEXT, with its terminator.
  [[nodiscard]] bool PutText(std::u16string_view text);
  // The whole block of `format`, as large as the system keeps it.
  std::optional<std::vector<std::uint8_t>> GetBytes(UINT format) const;
  // CF_UNICODETEXT up to its terminator.
  std::optional<std::u16string> GetText() const;

 private:
  friend std::optional<Clipboard> OpenClipboardFor(HWND owner);
  Clipboard() = default;
  bool open_ = false;
};

// Tries a few times: another program may hold the clipboard for a moment.
std::optional<Clipboard> OpenClipboardFor(HWND owner);

}  // namespace zelkora::platform
