/*
 * Keeps exclusion entries in a hash map whose hash and equality fold names the same way, so the
 * case variants of a name are one key. Every change goes through Changed, which drops the cached
 * sorted view and runs each handler. Sorted rebuilds that view, as pointers to the map's entries,
 * on the next index access.
 */
#include "settings/Exclusions.h"

#include <algorithm>
#include <stdexcept>

#include "base/TextServices.h"

namespace zelkora {

// Hash and equality must agree: names that FoldedEqual calls equal fold to the same units here and
// so hash alike. The constants are the 64-bit FNV offset basis and prime.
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

// Builds a temporary u16string for each lookup.
const TExclusion* TExclusions::Find(std::u16string_view name) const {
  // The map's key is a u16string; a temporary keeps lookups simple.
  const auto it = dic_.find(std::u16string(name));
  return it == dic_.end() ? nullptr : it->second.get();
}

void TExclusions::Changed() {
  sortedValid_ = false;
  sorted_.clear();
  for (const ChangeHandler& handler : onChangeHandlers_) handler();
}

// Pointers to unordered_map elements stay valid when the map rehashes, and Changed empties the
// vector on every insert or erase.
const std::vector<TExclusions::Map::const_pointer>& TExclusions::Sorted() const {
  if (sortedValid_) return sorted_;
  sorted_.clear();
  sorted_.reserve(dic_.size());
  for (const auto& entry : dic_) sorted_.push_back(&entry);
  // The names are unique under the comparison: no tie-break is needed.
  std::sort(sorted_.begin(), sorted_.end(),
            [](Map::const_pointer a, Map::const_pointer b) { return CompareAsciiFolded(a->first, b->first) < 0; });
  sortedValid_ = true;
  return sorted_;
}

void TExclusions::Add(std::u16string_view name, bool split, bool check) {
  // The entry is created with nullptr first, so a duplicate name throws before anything is
  // allocated and leaves the map as it was.
  const auto [it, inserted] = dic_.try_emplace(std::u16string(name), nullptr);
  if (!inserted) throw std::invalid_argument("Duplicates not allowed");
  it->second = std::make_unique<TExclusion>(split, check);
  Changed();
}

void TExclusions::AddAll(const TExclusions& src) {
  for (const auto& [name, entry] : src.dic_) Add(name, entry->isSplit(), entry->isCheck());
}

void TExclusions::Remove(std::u16string_view name) {
  // Removing an absent name changes nothing, and no handler runs.
  if (dic_.erase(std::u16string(name)) == 0) return;
  Changed();
}

void TExclusions::Clear() {
  const std::size_t removed = dic_.size();
  dic_.clear();
  // An empty list runs no handler.
  for (std::size_t i = 0; i < removed; ++i) Changed();
}

bool TExclusions::ContainsKey(std::u16string_view name) const { return Find(name) != nullptr; }

// An absent name gives true here and in isCheck.
bool TExclusions::isSplit(std::u16string_view name) const {
  const TExclusion* entry = Find(name);
  return entry == nullptr || entry->isSplit();
}

bool TExclusions::isCheck(std::u16string_view name) const {
  const TExclusion* entry = Find(name);
  return entry == nullptr || entry->isCheck();
}

// Checked against the map's size before Sorted is built.
std::u16string TExclusions::GetKey(std::size_t index) const {
  if (index >= dic_.size()) throw std::out_of_range("Argument out of range");
  return Sorted()[index]->first;
}

const TExclusion& TExclusions::GetValue(std::size_t index) const {
  if (index >= dic_.size()) throw std::out_of_range("Argument out of range");
  return *Sorted()[index]->second;
}

void TExclusions::AddOnChange(ChangeHandler handler) { onChangeHandlers_.push_back(std::move(handler)); }

}  // namespace zelkora
