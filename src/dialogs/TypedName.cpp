/*
 * Strips code units at or below the space from both ends; the returned view shares the caller's
 * storage.
 */
#include "dialogs/TypedName.h"

namespace zelkora {

std::u16string_view TrimmedName(std::u16string_view name) {
  while (!name.empty() && name.front() <= u' ') name.remove_prefix(1);
  while (!name.empty() && name.back() <= u' ') name.remove_suffix(1);
  return name;
}

}  // namespace zelkora
