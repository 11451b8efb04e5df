#include "base/TextServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace zelkora {
namespace {

TEST(TextServices, NoCaseComparisonByLocale) {
  EXPECT_TRUE(SameTextNoCase(u"Path", u"PATH"));
  EXPECT_TRUE(SameTextNoCase(u"c:\\été", u"C:\\ÉTÉ"));
  EXPECT_FALSE(SameTextNoCase(u"C:\\A", u"C:\\A\\"));
  EXPECT_LT(CompareTextNoCase(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareTextNoCase(u"b", u"A"), 0);
  EXPECT_TRUE(ContainsTextNoCase(u"C:\\Program Files\\App", u"files\\"));
  EXPECT_TRUE(ContainsTextNoCase(u"anything", u""));
  EXPECT_FALSE(ContainsTextNoCase(u"abc", u"abcd"));
}

// The registry's rule: one code unit against one, so no expansion (ß stays
// ß) and no language-specific dotted or dotless i.
TEST(TextServices, NamesCompareOrdinallyIgnoringCase) {
  EXPECT_TRUE(SameName(u"windir", u"WINDIR"));
  EXPECT_TRUE(SameName(u"été", u"ÉTÉ"));
  EXPECT_FALSE(SameName(u"straße", u"STRASSE"));
  EXPECT_FALSE(SameName(u"Path", u"Path "));
  EXPECT_FALSE(SameName(u"a\u00ADb", u"ab"));
  EXPECT_EQ(FoldName(u"Straße"), u"STRAßE");
  EXPECT_LT(CompareNames(u"abc", u"ABD"), 0);
}

TEST(TextServices, AsciiFoldingTouchesOnlyAToZ) {
  EXPECT_EQ(UpperAsciiLetters(u"path_é{z}"), u"PATH_é{Z}");
  EXPECT_EQ(CompareAsciiFolded(u"path", u"PATH"), 0);
  EXPECT_NE(CompareAsciiFolded(u"é", u"É"), 0);
  // '_' (0x5F) sorts after the upper-case letters once a..z are folded.
  EXPECT_LT(CompareAsciiFolded(u"a", u"_"), 0);
  EXPECT_TRUE(StartsWithAsciiFolded(u"%SystemRoot%", u"%SYS"));
  EXPECT_FALSE(StartsWithAsciiFolded(u"%S", u"%SYS"));
}

TEST(TextServices, DecimalText) {
  const std::pair<std::int64_t, std::u16string_view> cases[] = {
      {0, u"0"}, {7, u"7"}, {1204, u"1204"}, {-35, u"-35"}, {INT64_MIN, u"-9223372036854775808"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(DecimalText(number), text) << number;
}

TEST(TextServices, NextCharStepsOverWholeCharacters) {
  struct Case {
    std::u16string text;
    std::size_t from;
    std::size_t expected;
  };
  const Case cases[] = {
      {u"ab", 0, 1},
      {u"e\u0301;", 0, 2},             // base with a combining acute
      {u"e\u0301\u0302x", 0, 3},       // two combining marks
      {u"\U0001F600;", 0, 2},          // surrogate pair
      {u"\xD800;", 0, 1},              // lone high surrogate
      {u"ab", 2, 2},                   // at the end
      {u"", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NextCharPos(c.text, c.from), c.expected) << c.from;
}

}  // namespace
}  // namespace zelkora
