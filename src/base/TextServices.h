#pragma once
// Text rules the core shares. Comparisons "by the user's locale" go through
// the seam below: CompareStringEx on Windows, a portable fallback elsewhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelkora {

// <0, 0 or >0 like a three-way comparison, ignoring letter case by the
// user's locale. Implemented by the system layer.
int CompareTextNoCase(std::u16string_view a, std::u16string_view b);

// True when `text` contains `part`, ignoring case by the user's locale.
// An empty `part` is contained everywhere. Implemented by the system layer.
bool ContainsTextNoCase(std::u16string_view text, std::u16string_view part);

inline bool SameTextNoCase(std::u16string_view a, std::u16string_view b) {
  return CompareTextNoCase(a, b) == 0;
}

// The registry's and the file system's rule for "the same name": ordinal,
// each code unit upper-cased by the system's own table, as CompareStringOrdinal
// with ignore-case does. Unlike the locale's rule it never calls "Straße" and
// "STRASSE" equal, and it does not change with the user's language.
// FoldNameUnit is implemented by the system layer.
char16_t FoldNameUnit(char16_t c);
std::u16string FoldName(std::u16string_view text);
int CompareNames(std::u16string_view a, std::u16string_view b);
inline bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNames(a, b) == 0;
}

// Only the letters a to z fold; everything else compares as it is.
constexpr char16_t UpperAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}
std::u16string UpperAsciiLetters(std::u16string_view text);

// A number in decimal digits, with "-" before a negative one.
std::u16string DecimalText(std::int64_t number);
int CompareAsciiFolded(std::u16string_view a, std::u16string_view b);
bool StartsWithAsciiFolded(std::u16string_view text, std::u16string_view prefix);

// The next-character step: the index just behind the character that starts
// at `pos`, where a surrogate pair, or a base character followed by its
// combining marks, is one character. `pos` at or past the end stays put.
std::size_t NextCharPos(std::u16string_view text, std::size_t pos);

}  // namespace zelkora
