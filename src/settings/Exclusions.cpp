#include "settings/Exclusions.h"

#include <algorithm>
#include <stdexcept>

#include "model/TextServices.h"

namespace zelkora {

std::size_t TExclusions::FoldedHash::operator()(std::u16string_view name) const {
  // FNV-1a over the folded code units.
  std::size_t hash = 14695981039346656037ULL;
  for (char16_t c : name) {
    hash ^= UpperAsciiLetter(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool TExclusions::FoldedEqual::operator()(std::u16string_view left, std::u16string_view right) const {
  return CompareAsciiFolded(left, right) == 0;
}

const TExclusion* TExclusions::Find(std::u16string_view name) const {
  // The map's key is a u16string; a temporary keeps lookups simple.
  const auto it = dic_.find(std::u16string(name));
  return it == dic_.end() ? nullptr : it->second.get();
}

void TExclusions::Notify() const {
  for (const ChangeHandler& handler : onChangeHandlers_) handler();
}

void TExclusions::Add(std::u16string_view name, bool split, bool check) {
  const auto [it, inserted] = dic_.try_emplace(std::u16string(name), nullptr);
  if (!inserted) throw std::invalid_argument("Duplicates not allowed");
  it->second = std::make_unique<TExclusion>(split, check);
  Notify();
}

void TExclusions::AddAll(const TExclusions& src) {
  for (const auto& [name, entry] : src.dic_) Add(name, entry->isSplit(), entry->isCheck());
}

void TExclusions::Remove(std::u16string_view name) {
  if (dic_.erase(std::u16string(name)) == 0) return;
  Notify();
}

void TExclusions::Clear() {
  const std::size_t removed = dic_.size();
  dic_.clear();
  for (std::size_t i = 0; i < removed; ++i) Notify();
}

bool TExclusions::ContainsKey(std::u16string_view name) const { return Find(name) != nullptr; }

bool TExclusions::isSplit(std::u16string_view name) const {
  const TExclusion* entry = Find(name);
  return entry == nullptr || entry->isSplit();
}

bool TExclusions::isCheck(std::u16string_view name) const {
  const TExclusion* entry = Find(name);
  return entry == nullptr || entry->isCheck();
}

std::u16string TExclusions::GetKey(std::size_t index) const {
  if (index >= dic_.size()) throw std::out_of_range("Argument out of range");
  std::vector<std::u16string_view> names;
  names.reserve(dic_.size());
  for (const auto& entry : dic_) names.push_back(entry.first);
  std::sort(names.begin(), names.end(),
            [](std::u16string_view a, std::u16string_view b) { return CompareAsciiFolded(a, b) < 0; });
  return std::u16string(names[index]);
}

const TExclusion& TExclusions::GetValue(std::size_t index) const { return *Find(GetKey(index)); }

void TExclusions::AddOnChange(ChangeHandler handler) { onChangeHandlers_.push_back(std::move(handler)); }

}  // namespace zelkora
