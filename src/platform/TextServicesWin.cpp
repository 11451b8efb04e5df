#include <windows.h>

#include <array>
#include <limits>
#include <vector>
#include <stdexcept>

#include "base/TextServices.h"
#include "platform/WideText.h"

namespace zelkora {
namespace {

int CheckedLength(std::u16string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("text too long to compare");
  return static_cast<int>(text.size());
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The system's upper-case table for names, read once: LCMapStringEx without
// linguistic casing uses the file system's table, the one the registry and
// CompareStringOrdinal use. Surrogates and anything the call refuses map to
// themselves.
std::array<char16_t, 0x10000> MakeNameFoldTable() {
  std::array<char16_t, 0x10000> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = static_cast<char16_t>(c);
  std::vector<wchar_t> units;
  for (std::size_t c = 1; c < table.size(); ++c) {
    if (!IsSurrogate(static_cast<char16_t>(c))) units.push_back(static_cast<wchar_t>(c));
  }
  std::vector<wchar_t> upper(units.size());
  const int size = static_cast<int>(units.size());
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, units.data(), size, upper.data(), size, nullptr,
                    nullptr, 0) != size) {
    return table;
  }
  for (std::size_t i = 0; i < units.size(); ++i) table[static_cast<char16_t>(units[i])] = static_cast<char16_t>(upper[i]);
  return table;
}

}  // namespace

char16_t FoldNameUnit(char16_t c) {
  static const std::array<char16_t, 0x10000> table = MakeNameFoldTable();
  return table[c];
}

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
