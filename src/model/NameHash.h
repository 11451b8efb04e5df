#pragma once
// Names and paths as keys of unordered containers under the registry's and
// the file system's rule (SameName): looked up by view, without folding a
// copy of the key first.
#include <array>
#include <cstddef>
#include <string_view>

#include "base/TextServices.h"

namespace zelkora {

// FoldNameUnit, with the ASCII range read from a copy made once: keys are
// mostly ASCII, and a call per code unit would dominate every lookup.
using AsciiFolds = std::array<char16_t, 0x80>;
inline const AsciiFolds& AsciiKeyFolds() {
  static const AsciiFolds table = [] {
    AsciiFolds folds{};
    for (char16_t unit = 0; unit < folds.size(); ++unit) folds[unit] = FoldNameUnit(unit);
    return folds;
  }();
  return table;
}
inline char16_t FoldKeyUnit(const AsciiFolds& ascii, char16_t c) {
  return c < ascii.size() ? ascii[c] : FoldNameUnit(c);
}

struct NameHash {
  using is_transparent = void;
  // Deliberately not noexcept: libstdc++ then stores each key's hash beside
  // it, so a lookup neither folds the keys it passes again nor compares
  // names whose hashes differ.
  std::size_t operator()(std::u16string_view name) const {
    const AsciiFolds& ascii = AsciiKeyFolds();
    std::size_t hash = 14695981039346656037ULL;
    for (const char16_t c : name) hash = (hash ^ FoldKeyUnit(ascii, c)) * 1099511628211ULL;
    return hash;
  }
};

// SameName, folding as NameHash does.
struct SameNameEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    if (a.size() != b.size()) return false;
    const AsciiFolds& ascii = AsciiKeyFolds();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && FoldKeyUnit(ascii, a[i]) != FoldKeyUnit(ascii, b[i])) return false;
    }
    return true;
  }
};

}  // namespace zelkora
