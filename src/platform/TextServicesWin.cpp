#include <windows.h>

#include <limits>
#include <stdexcept>

#include "model/TextServices.h"
#include "platform/WideText.h"

namespace zelkora {
namespace {

int CheckedLength(std::u16string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("text too long to compare");
  return static_cast<int>(text.size());
}

}  // namespace

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
  const int result = CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, platform::AsWide(a.data()),
                                     CheckedLength(a), platform::AsWide(b.data()), CheckedLength(b), nullptr,
                                     nullptr, 0);
  if (result == 0) {
    // Comparison itself failed: fall back to an exact ordering of code units.
    return a.compare(b);
  }
  return result - CSTR_EQUAL;
}

bool ContainsTextNoCase(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  const int found = FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, FIND_FROMSTART | NORM_IGNORECASE,
                                    platform::AsWide(text.data()), CheckedLength(text),
                                    platform::AsWide(part.data()), CheckedLength(part), nullptr, nullptr,
                                    nullptr, 0);
  return found >= 0;
}

}  // namespace zelkora
