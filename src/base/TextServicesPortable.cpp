// Stand-in for the system's text rules where there is no Windows: folds the
// cased letters of Latin, Greek and Cyrillic code unit by code unit, which is
// what the core's tests rely on. Both the locale's and the ordinal rule use
// it, so native tests cannot tell them apart; the Windows tests can.
#include <algorithm>

#include "base/FoldedCompare.h"
#include "base/TextServices.h"

namespace zelkora {
namespace {

char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138) {
    const bool pairsStartEven = !(c >= 0x139 && c <= 0x148) && !(c >= 0x179 && c <= 0x17E);
    const bool isLower = pairsStartEven ? (c % 2 == 1) : (c % 2 == 0);
    return isLower ? static_cast<char16_t>(c - 1) : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

}  // namespace

char16_t FoldNameUnit(char16_t c) { return FoldCase(c); }

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) { return CompareFolded(a, b, FoldCase); }

bool ContainsTextNoCase(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return true;
  for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
    if (CompareTextNoCase(text.substr(start, part.size()), part) == 0) return true;
  }
  return false;
}

}  // namespace zelkora
