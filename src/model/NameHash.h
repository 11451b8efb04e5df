#pragma once
// Names and paths as keys of unordered containers under the registry's and
// the file system's rule (SameName): looked up by view, without folding a
// copy of the key first.
#include <cstddef>
#include <string_view>

#include "model/TextServices.h"

namespace zelkora {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view name) const noexcept {
    std::size_t hash = 14695981039346656037ULL;
    for (const char16_t c : name) hash = (hash ^ FoldNameUnit(c)) * 1099511628211ULL;
    return hash;
  }
};

struct SameNameEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return SameName(a, b); }
};

}  // namespace zelkora
