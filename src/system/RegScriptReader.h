#pragma once
// Reading a registry script (.reg): the files the backup and the history
// write, and the system's registry editor's exports, in either form (the old
// "REGEDIT4" one in the system's ANSI code page, or the Unicode one).
//
// The reader never throws on the content. A file without either header is
// not taken (`recognised` false); one that holds a malformed line or ends
// cut short (a continuation, a byte or a list of bytes that the end of the
// file interrupts) is refused whole (`malformed`), as any part of it may be
// wrong. Lines of the format that a restore does not carry out (deleting a
// key or a value) are left out and named in `problems`.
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
  // Empty, or why the file is refused whole: "Line 12: " and the reason.
  // Sections, problems and unread values are empty then.
  std::u16string malformed;
  // In the order of the file; a key named twice gives two sections.
  std::vector<RegScriptSection> sections;
  // One entry per line left out: its line number and a short reason.
  std::vector<std::u16string> problems;
  // The values a line deletes, which are left out: the section's index and
  // the value's name. A restore must not take such a value for one the
  // script lacks.
  struct UnreadValue {
    std::size_t section = 0;
    std::u16string name;

    bool operator==(const UnreadValue&) const = default;
  };
  std::vector<UnreadValue> unreadValues;
};

RegScriptContent ReadRegScript(std::span<const std::uint8_t> bytes, const AnsiDecoder& fromAnsi);

}  // namespace zelkora
