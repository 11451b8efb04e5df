#include "doubles/MemoryIniFile.h"

#include "model/TextServices.h"

namespace zelkora {
namespace {

bool Same(std::u16string_view a, std::u16string_view b) { return CompareAsciiFolded(a, b) == 0; }

}  // namespace

const MemoryIniFile::Section* MemoryIniFile::Find(std::u16string_view section) const {
  for (const Section& candidate : sections_) {
    if (Same(candidate.name, section)) return &candidate;
  }
  return nullptr;
}

MemoryIniFile::Section& MemoryIniFile::Make(std::u16string_view section) {
  if (const Section* found = Find(section)) return const_cast<Section&>(*found);
  sections_.push_back({std::u16string(section), {}});
  return sections_.back();
}

std::optional<std::u16string> MemoryIniFile::ReadString(std::u16string_view section, std::u16string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return std::nullopt;
  for (const auto& [name, value] : found->lines) {
    if (Same(name, key)) return value;
  }
  return std::nullopt;
}

std::vector<std::u16string> MemoryIniFile::KeyNames(std::u16string_view section) const {
  std::vector<std::u16string> names;
  if (const Section* found = Find(section)) {
    for (const auto& line : found->lines) names.push_back(line.first);
  }
  return names;
}

void MemoryIniFile::CountWrite() {
  ++writes_;
  if (refuse_) throw std::runtime_error("Unable to write to memory.ini");
}

void MemoryIniFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  CountWrite();
  Section& target = Make(section);
  for (auto& line : target.lines) {
    if (Same(line.first, key)) {
      line.second = value;
      return;
    }
  }
  target.lines.emplace_back(key, value);
}

void MemoryIniFile::EraseSection(std::u16string_view section) {
  CountWrite();
  std::erase_if(sections_, [&](const Section& candidate) { return Same(candidate.name, section); });
}

void MemoryIniFile::AddLine(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  Make(section).lines.emplace_back(key, value);
}

}  // namespace zelkora
