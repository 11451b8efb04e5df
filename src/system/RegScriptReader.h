#pragma once
// Reading a registry script (.reg): the files the backup and the history
// write, and the system's registry editor's exports, in either form (the old
// "REGEDIT4" one in the system's ANSI code page, or the Unicode one).
//
// The reader never throws on the content: a line it cannot take is left
// out and named in `problems`, and the rest is read. Only a file without
// either header is refused as a whole (`recognised` false).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/RegScript.h"

namespace zelkora {

// Bytes in the system's ANSI code page as UTF-16, NULs included.
using AnsiDecoder = std::function<std::u16string(std::string_view bytes)>;

struct RegScriptContent {
  bool recognised = false;
  // In the order of the file; a key named twice gives two sections.
  std::vector<RegScriptSection> sections;
  // One entry per line left out: its line number and a short reason.
  std::vector<std::u16string> problems;
  // The lines left out within a section that may have held a value: the
  // section's index, and the value's name when it could be read. A restore
  // must not take such a value for one the script lacks.
  struct UnreadValue {
    std::size_t section = 0;
    std::optional<std::u16string> name;

    bool operator==(const UnreadValue&) const = default;
  };
  std::vector<UnreadValue> unreadValues;
};

RegScriptContent ReadRegScript(std::span<const std::uint8_t> bytes, const AnsiDecoder& fromAnsi);

}  // namespace zelkora
