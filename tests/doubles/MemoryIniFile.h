#pragma once
// An in-memory INI file for core tests: sections and keys match without
// regard to case (a to z), keys keep their file order and first spelling,
// and a key may be set twice in another case as a hand-edited file can have
// it (AddLine). Writes can be refused.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "settings/IniFile.h"

namespace zelkora {

class MemoryIniFile final : public IIniFile {
 public:
  struct Section {
    std::u16string name;
    std::vector<std::pair<std::u16string, std::u16string>> lines;
  };

  std::optional<std::u16string> ReadString(std::u16string_view section, std::u16string_view key) const override;
  std::vector<std::u16string> KeyNames(std::u16string_view section) const override;
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;
  void EraseSection(std::u16string_view section) override;

  // A raw line, without looking for the key first.
  void AddLine(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool HasSection(std::u16string_view section) const { return Find(section) != nullptr; }
  const std::vector<Section>& Sections() const { return sections_; }
  std::size_t WriteCount() const { return writes_; }
  void RefuseWrites(bool refuse) { refuse_ = refuse; }

 private:
  const Section* Find(std::u16string_view section) const;
  Section& Make(std::u16string_view section);
  void CountWrite();

  std::vector<Section> sections_;
  std::size_t writes_ = 0;
  bool refuse_ = false;
};

}  // namespace zelkora
