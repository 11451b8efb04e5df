#include "doubles/MemoryIniFile.h"

#include <algorithm>

#include "base/TextServices.h"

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

std::vector<IniLine> MemoryIniFile::ReadSection(std::u16string_view section) const {
  std::vector<IniLine> lines;
  for (const Section& candidate : sections_) {
    if (!Same(candidate.name, section)) continue;
    for (const auto& [key, value] : candidate.lines) lines.push_back({key, value});
  }
  return lines;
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

void MemoryIniFile::WriteSection(std::u16string_view section, const std::vector<IniLine>& lines) {
  CountWrite();
  const bool present = HasSection(section);
  const std::size_t at = present ? static_cast<std::size_t>(Find(section) - sections_.data()) : sections_.size();
  std::erase_if(sections_, [&](const Section& candidate) { return Same(candidate.name, section); });
  if (lines.empty()) return;
  Section written{std::u16string(section), {}};
  for (const IniLine& line : lines) written.lines.emplace_back(line.key, line.value);
  sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(std::min(at, sections_.size())),
                   std::move(written));
}

void MemoryIniFile::AddLine(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
    if (Same(it->name, section)) {
      it->lines.emplace_back(key, value);
      return;
    }
  }
  sections_.push_back({std::u16string(section), {{std::u16string(key), std::u16string(value)}}});
}

void MemoryIniFile::AddSectionCopy(std::u16string_view section) { sections_.push_back({std::u16string(section), {}}); }

}  // namespace zelkora
