#pragma once
// An INI file's own text, line by line, for the two things the profile
// functions cannot do: read every copy of a repeated section, and drop
// copies. Each line keeps its bytes, so the file is written back in its own
// encoding with nothing changed but the dropped lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/IniText.h"

namespace zelkora::platform {

// Throws std::runtime_error("Unable to write to <path>").
[[noreturn]] void ThrowUnableToWrite(std::u16string_view path);

class IniFileLines {
 public:
  // A missing or unreadable file has no lines. Never throws but for want of
  // memory.
  static IniFileLines Read(std::u16string_view path);

  const std::vector<std::u16string_view>& Texts() const { return views_; }
  // Replaces the file, in one step, by its text without the lines of
  // `ranges`. Throws as ThrowUnableToWrite.
  void WriteWithout(std::u16string_view path, const std::vector<IniLineRange>& ranges) const;

 private:
  std::string bytes_;
  std::size_t bodyStart_ = 0;  // past the byte order mark
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // each line's bytes with its line end
  std::vector<std::u16string> texts_;
  std::vector<std::u16string_view> views_;
};

}  // namespace zelkora::platform
