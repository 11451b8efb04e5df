#pragma once
// The registry editor's script format (.reg): the text that its import
// reads back into the registry, value by value, byte for byte.
//
// The script is written in the old form ("REGEDIT4", the system's ANSI code
// page) when every text of it has an exact counterpart in that code page,
// and otherwise whole in the Unicode form ("Windows Registry Editor Version
// 5.00", UTF-16LE with a byte order mark), so that nothing is lost.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/Registry.h"

namespace zelkora {

// One key of the script: a comment line, the bracketed key line, its values.
struct RegScriptSection {
  std::u16string comment;  // the text after "; "; empty: no comment line
  std::u16string key;      // "HKEY_CURRENT_USER\Environment"
  std::vector<RegValue> values;
};

// Text in the system's ANSI code page; nullopt when a character of it has no
// exact counterpart there (a substitute or a best fit would change it).
using AnsiEncoder = std::function<std::optional<std::string>(std::u16string_view text)>;

// Doubles every backslash and puts one before every double quote.
std::u16string EscapeRegString(std::u16string_view text);

// False for a value name the format cannot hold: one with a line break,
// which would end the value's line.
bool RegScriptHoldsName(std::u16string_view name);

// The bytes of the script file holding `sections` in order. A value whose
// name the format cannot hold is left out and its name added to `leftOut`.
std::vector<std::uint8_t> WriteRegScript(std::span<const RegScriptSection> sections, const AnsiEncoder& toAnsi,
                                         std::vector<std::u16string>* leftOut = nullptr);

}  // namespace zelkora
