#pragma once
// The core's view of an INI file: sections of `key=value` lines, names
// matched without regard to case. The system's profile functions implement
// it on Windows; tests use an in-memory double.
//
// Reads never throw. Writes reach the file at once and throw
// std::runtime_error("Unable to write to <file>") when they cannot.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/IniText.h"

namespace zelkora {

class IIniFile {
 public:
  virtual ~IIniFile() = default;
  // nullopt when the key (or the section, or the file) is missing; an empty
  // value gives the empty text. Only the first copy of a repeated section
  // counts, as the system reads it.
  virtual std::optional<std::u16string> ReadString(std::u16string_view section, std::u16string_view key) const = 0;
  // The key lines of every copy of the section, in file order; empty when
  // there is none.
  virtual std::vector<IniLine> ReadSection(std::u16string_view section) const = 0;
  // Whether every character written reaches the file: false for a file in
  // an ANSI code page, where the others would turn into "?".
  virtual bool HoldsUnicode() const = 0;

  virtual void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) = 0;
  // Replaces every copy of the section by one holding `lines`, whose keys
  // the INI syntax can hold as they are. The lines go in with one write, and
  // later copies go only after it, so an interrupted save loses no line.
  // No lines: no section.
  virtual void WriteSection(std::u16string_view section, const std::vector<IniLine>& lines) = 0;
};

}  // namespace zelkora
