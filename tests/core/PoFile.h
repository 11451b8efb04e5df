#pragma once
// A reader of gettext .po and .pot files for the catalogue checks: entries
// with their texts, translator comments and flags. Obsolete entries (#~) are
// left out. Test code only: the program reads compiled catalogues.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelkora::testing {

struct PoEntry {
  std::u16string english;
  std::u16string translated;  // the first form of a plural entry
  std::vector<std::string> comments;  // "#." lines, without the marker
  bool fuzzy = false;
};

struct PoFile {
  std::vector<PoEntry> entries;  // without the header entry
  const PoEntry* Find(const std::u16string& english) const;
};

// nullopt when the file cannot be read or is not UTF-8.
std::optional<PoFile> ReadPoFile(const std::string& path);

}  // namespace zelkora::testing
