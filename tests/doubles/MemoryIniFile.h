#pragma once
// An in-memory INI file for core tests: sections and keys match without
// regard to case (a to z), keys keep their file order and first spelling,
// and a hand-edited file's oddities can be set up: a key twice in another
// case, a section twice (AddLine, AddSectionCopy). Like the system, single
// reads and writes see only a section's first copy. Writes can be refused.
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
  std::vector<IniLine> ReadSection(std::u16string_view section) const override;
  bool HoldsUnicode() const override { return unicode_; }
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;
  void WriteSection(std::u16string_view section, const std::vector<IniLine>& lines) override;

  // A raw line into the last copy of the section, without looking for the
  // key first.
  void AddLine(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  // Starts another copy of the section at the end of the file.
  void AddSectionCopy(std::u16string_view section);
  bool HasSection(std::u16string_view section) const { return Find(section) != nullptr; }
  const std::vector<Section>& Sections() const { return sections_; }
  std::size_t WriteCount() const { return writes_; }
  void RefuseWrites(bool refuse) { refuse_ = refuse; }
  // An ANSI file: HoldsUnicode is false.
  void SetAnsi() { unicode_ = false; }

 private:
  const Section* Find(std::u16string_view section) const;
  Section& Make(std::u16string_view section);
  void CountWrite();

  std::vector<Section> sections_;
  std::size_t writes_ = 0;
  bool refuse_ = false;
  bool unicode_ = true;
};

}  // namespace zelkora
