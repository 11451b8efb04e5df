#include "platform/Clipboard.h"

#include <cstring>
#include <utility>

namespace zelkora::platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMs = 20;

// A global block until the clipboard takes it.
class GlobalBlock {
 public:
  explicit GlobalBlock(std::size_t size) : handle_(GlobalAlloc(kBlockFlags, size)) {}
  ~GlobalBlock() {
    if (handle_ != nullptr) GlobalFree(handle_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  HGLOBAL get() const { return handle_; }
  HGLOBAL release() { return std::exchange(handle_, nullptr); }

 private:
  HGLOBAL handle_;
};

class GlobalLock {
 public:
  explicit GlobalLock(HGLOBAL handle) : handle_(handle), data_(::GlobalLock(handle)) {}
  ~GlobalLock() {
    if (data_ != nullptr) GlobalUnlock(handle_);
  }
  GlobalLock(const GlobalLock&) = delete;
  GlobalLock& operator=(const GlobalLock&) = delete;
  void* data() const { return data_; }

 private:
  HGLOBAL handle_;
  void* data_;
};

bool PutBlock(UINT format, const void* bytes, std::size_t size) {
  GlobalBlock block(size);
  if (block.get() == nullptr) return false;
  {
    const GlobalLock lock(block.get());
    if (lock.data() == nullptr) return false;
    std::memcpy(lock.data(), bytes, size);
  }
  if (SetClipboardData(format, block.get()) == nullptr) return false;
  // The system owns it now.
  block.release();
  return true;
}

}  // namespace

UINT VariableClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"VariableClipboard");
  return format;
}

bool ClipboardOffers(UINT format) { return format != 0 && IsClipboardFormatAvailable(format) != FALSE; }

std::optional<Clipboard> OpenClipboardFor(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (OpenClipboard(owner)) {
      Clipboard clipboard;
      clipboard.open_ = true;
      return clipboard;
    }
    Sleep(kOpenRetryMs);
  }
  return std::nullopt;
}

Clipboard::Clipboard(Clipboard&& other) noexcept : open_(std::exchange(other.open_, false)) {}

Clipboard::~Clipboard() {
  if (open_) CloseClipboard();
}

bool Clipboard::Empty() { return EmptyClipboard() != FALSE; }

bool Clipboard::PutBytes(UINT format, std::span<const std::uint8_t> bytes) {
  return format != 0 && PutBlock(format, bytes.data(), bytes.size());
}

bool Clipboard::PutText(std::u16string_view text) {
  std::u16string terminated(text);
  terminated.push_back(u'\0');
  return PutBlock(CF_UNICODETEXT, terminated.data(), terminated.size() * sizeof(char16_t));
}

std::optional<std::vector<std::uint8_t>> Clipboard::GetBytes(UINT format) const {
  if (format == 0) return std::nullopt;
  HANDLE handle = GetClipboardData(format);
  if (handle == nullptr) return std::nullopt;
  const GlobalLock lock(handle);
  if (lock.data() == nullptr) return std::nullopt;
  const SIZE_T size = GlobalSize(handle);
  const auto* bytes = static_cast<const std::uint8_t*>(lock.data());
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

std::optional<std::u16string> Clipboard::GetText() const {
  HANDLE handle = GetClipboardData(CF_UNICODETEXT);
  if (handle == nullptr) return std::nullopt;
  const GlobalLock lock(handle);
  if (lock.data() == nullptr) return std::nullopt;
  // A block without its terminator is read to its end.
  const std::size_t units = GlobalSize(handle) / sizeof(char16_t);
  const auto* text = static_cast<const char16_t*>(lock.data());
  std::size_t length = 0;
  while (length < units && text[length] != u'\0') ++length;
  return std::u16string(text, length);
}

}  // namespace zelkora::platform
