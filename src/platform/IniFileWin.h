#pragma once
// An INI file through the system's profile-string functions: no cache of
// ours, every write reaches the file at once. A missing or empty file is
// made a UTF-16 one before the first write; any other keeps its encoding.
#include "settings/IniFile.h"
#include "settings/Options.h"

namespace zelkora::platform {

class WinIniFile final : public IIniFile {
 public:
  // `path` is absolute: the profile functions look for a bare name in the
  // Windows folder.
  explicit WinIniFile(std::u16string path) : path_(std::move(path)) {}

  std::optional<std::u16string> ReadString(std::u16string_view section, std::u16string_view key) const override;
  std::vector<IniLine> ReadSection(std::u16string_view section) const override;
  bool HoldsUnicode() const override;
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;
  void WriteSection(std::u16string_view section, const std::vector<IniLine>& lines) override;

 private:
  std::u16string path_;
};

// The profile functions write Unicode only into a file that starts with the
// UTF-16LE byte order mark, and ANSI into a new or empty one. This gives a
// missing or empty file at `path` that mark and leaves any other alone.
// Throws std::runtime_error("Unable to write to <file>") when the mark
// cannot be written.
void PrimeUnicodeIniFile(std::u16string_view path);

// Whether a file (links followed) is at `path`, and whether it is read-only.
// A folder of that name, and a file that cannot be probed, count as no file.
IniFileState ProbeIniFile(std::u16string_view path);

}  // namespace zelkora::platform
