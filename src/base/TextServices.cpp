#include "base/TextServices.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/FoldedCompare.h"

namespace zelkora {

std::u16string UpperAsciiLetters(std::u16string_view text) {
  std::u16string result(text);
  std::transform(result.begin(), result.end(), result.begin(), UpperAsciiLetter);
  return result;
}

std::u16string DecimalText(std::int64_t number) {
  std::u16string text;
  std::uint64_t rest = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (number < 0) text.insert(text.begin(), u'-');
  return text;
}

int CompareAsciiFolded(std::u16string_view a, std::u16string_view b) {
  return CompareFolded(a, b, UpperAsciiLetter);
}

bool StartsWithAsciiFolded(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareAsciiFolded(text.substr(0, prefix.size()), prefix) == 0;
}

std::u16string FoldName(std::u16string_view text) {
  std::u16string result(text);
  std::transform(result.begin(), result.end(), result.begin(), FoldNameUnit);
  return result;
}

int CompareNames(std::u16string_view a, std::u16string_view b) { return CompareFolded(a, b, FoldNameUnit); }

namespace {

// Ranges of the combining marks (general categories Mn, Mc, Me) of the
// scripts a path or variable is likely to hold.
constexpr std::array<std::pair<char16_t, char16_t>, 40> kCombiningRanges{{
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},
    {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09CD},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A},
    {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x0EB1, 0x0EB1},
    {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x0F18, 0x0F19}, {0x0F71, 0x0F84},
}};

bool IsCombiningMark(char16_t c) {
  return std::any_of(kCombiningRanges.begin(), kCombiningRanges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t NextCharPos(std::u16string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  std::size_t next = pos + 1;
  if (IsHighSurrogate(text[pos]) && next < text.size() && IsLowSurrogate(text[next])) ++next;
  while (next < text.size() && IsCombiningMark(text[next])) ++next;
  return next;
}

}  // namespace zelkora
