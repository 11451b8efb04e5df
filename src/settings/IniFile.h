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

namespace zelkora {

class IIniFile {
 public:
  virtual ~IIniFile() = default;
  // nullopt when the key (or the section, or the file) is missing; an empty
  // value gives the empty text.
  virtual std::optional<std::u16string> ReadString(std::u16string_view section, std::u16string_view key) const = 0;
  // The keys of the section in file order; empty when there is none.
  virtual std::vector<std::u16string> KeyNames(std::u16string_view section) const = 0;
  virtual void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) = 0;
  virtual void EraseSection(std::u16string_view section) = 0;
};

}  // namespace zelkora
