#pragma once
// An INI file through the system's profile-string functions: no cache of
// ours, every write reaches the file at once, and the file keeps the text
// encoding it has.
#include "settings/IniFile.h"
#include "settings/Options.h"

namespace zelkora::platform {

class WinIniFile final : public IIniFile {
 public:
  // `path` is absolute: the profile functions look for a bare name in the
  // Windows folder.
  explicit WinIniFile(std::u16string path) : path_(std::move(path)) {}

  std::optional<std::u16string> ReadString(std::u16string_view section, std::u16string_view key) const override;
  std::vector<std::u16string> KeyNames(std::u16string_view section) const override;
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;
  void EraseSection(std::u16string_view section) override;

 private:
  std::u16string path_;
};

// Whether a file (links followed) is at `path`, and whether it is read-only.
// A folder of that name counts as no file.
IniFileState ProbeIniFile(std::u16string_view path);

}  // namespace zelkora::platform
