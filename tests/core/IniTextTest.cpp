/*
 * Checks how variable names become INI keys and how INI text is read back. Awkward UTF-16 units
 * become % plus four hex digits: blanks at either end (U+3000 and U+00A0 included), a leading ; or
 * [, and any =, %, CR or LF. An ANSI file also escapes the non-ASCII letters shown, writing a
 * character outside the BMP as its two surrogates. The line readers trim, split at the first =,
 * skip comments and gather every copy of a section, matching names without regard to case.
 */
#include "settings/IniText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkora {
namespace {

// Copies only ASCII for failure messages; other units show as '?'.
std::string Narrow(std::u16string_view text) {
  std::string result;
  for (char16_t c : text) result += c < 0x80 ? static_cast<char>(c) : '?';
  return result;
}

TEST(IniText, KeysTheSyntaxCannotHoldAreEscapedReversibly) {
  struct Case {
    std::u16string_view name;
    std::u16string_view unicodeKey;  // stored in a UTF-16 file
    std::u16string_view ansiKey;     // stored in an ANSI file
  };
  // In "\tX  " only the last blank is escaped: once it is, the blank before it is no longer at the
  // end.
  const Case cases[] = {
      {u"PATH", u"PATH", u"PATH"},
      {u"Program Files", u"Program Files", u"Program Files"},
      {u" PATH ", u"%0020PATH%0020", u"%0020PATH%0020"},
      {u"\tX  ", u"%0009X %0020", u"%0009X %0020"},
      {u";LIB", u"%003BLIB", u"%003BLIB"},
      {u"A;B", u"A;B", u"A;B"},
      {u"A=B", u"A%003DB", u"A%003DB"},
      {u"[X", u"%005BX", u"%005BX"},
      {u"X[", u"X[", u"X["},
      {u"%", u"%0025", u"%0025"},
      {u"%PATH%", u"%0025PATH%0025", u"%0025PATH%0025"},
      {u"A\r\nB", u"A%000D%000AB", u"A%000D%000AB"},
      {u"\u03B1\u03B2\u03B3", u"\u03B1\u03B2\u03B3", u"%03B1%03B2%03B3"},
      {u"\u4E2D\u6587", u"\u4E2D\u6587", u"%4E2D%6587"},
      {u"\U0001F600", u"\U0001F600", u"%D83D%DE00"},
      {u"\u3000X", u"%3000X", u"%3000X"},
      {u"X\u00A0", u"X%00A0", u"X%00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(EscapeIniKey(c.name, false), c.unicodeKey);
    EXPECT_EQ(EscapeIniKey(c.name, true), c.ansiKey);
    EXPECT_EQ(UnescapeIniKey(c.unicodeKey), c.name);
    EXPECT_EQ(UnescapeIniKey(c.ansiKey), c.name);
    // What the file gives back is what was stored.
    const std::u16string line = EscapeIniKey(c.name, false) + u"=3";
    const std::optional<IniLine> read = IniKeyLine(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->key, c.unicodeKey);
    EXPECT_EQ(read->value, u"3");
  }
}

TEST(IniText, KeysWrittenBeforeTheEscapeLoadAsTheyAre) {
  // Text that is not % plus four hex digits stays literal: "%00" is too short, and "%00G1" has a
  // non-hex G.
  for (std::u16string_view key : {u"PATH", u"A%B", u"%", u"50%", u"%00", u"%00G1", u"ProgramFiles(x86)"}) {
    EXPECT_EQ(UnescapeIniKey(key), key) << Narrow(key);
  }
  EXPECT_EQ(UnescapeIniKey(u"%004a%004A"), u"JJ") << "either case of hex digits";
}

TEST(IniText, LinesAsTheProfileFunctionsReadThem) {
  EXPECT_EQ(IniSectionHeader(u"  [ Exclusions ]  "), u"Exclusions");
  // Everything between the outer brackets is kept, so an inner ] stays. Without a closing ] the
  // line is not a header.
  EXPECT_EQ(IniSectionHeader(u"[a]b]"), u"a]b");
  EXPECT_EQ(IniSectionHeader(u"[X=0"), std::nullopt);
  EXPECT_EQ(IniSectionHeader(u"X=[0]"), std::nullopt);

  EXPECT_EQ(IniKeyLine(u"  SP  =  5  "), (IniLine{u"SP", u"5"}));
  EXPECT_EQ(IniKeyLine(u"A=B=1"), (IniLine{u"A", u"B=1"}));
  EXPECT_EQ(IniKeyLine(u"NOEQ"), (IniLine{u"NOEQ", u""}));
  // An unclosed header is read as a key line with the key "[X".
  EXPECT_EQ(IniKeyLine(u"[X=0"), (IniLine{u"[X", u"0"}));
  // A ; after leading blanks marks a comment.
  EXPECT_EQ(IniKeyLine(u" ;LIB=3"), std::nullopt);
  EXPECT_EQ(IniKeyLine(u"[Zelkora]"), std::nullopt);
  EXPECT_EQ(IniKeyLine(u" \t "), std::nullopt);

  EXPECT_EQ(IniSplitLines(u"a\r\nb\nc\rd\r\n\r\ne"),
            (std::vector<std::u16string_view>{u"a", u"b", u"c", u"d", u"", u"e"}));
  // Empty text gives no lines, not one empty line.
  EXPECT_TRUE(IniSplitLines(u"").empty());
}

TEST(IniText, EveryCopyOfARepeatedSectionIsFound) {
  const std::u16string text =
      u"top=1\r\n[Exclusions]\r\nA=1\r\n; note\r\n[Zelkora]\r\nleft=5\r\n[exclusions]\r\nB=2\r\nA=3\r\n";
  const std::vector<std::u16string_view> lines = IniSplitLines(text);
  const std::vector<IniLineRange> copies = IniSectionCopies(lines, u"Exclusions");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].header, 1u);
  EXPECT_EQ(copies[0].end, 4u);
  EXPECT_EQ(copies[1].header, 6u);
  EXPECT_EQ(copies[1].end, lines.size());
  // Gives the key lines of all copies in order, with the comment skipped and the repeated A kept
  // twice.
  EXPECT_EQ(IniSectionLines(lines, u"EXCLUSIONS"),
            (std::vector<IniLine>{{u"A", u"1"}, {u"B", u"2"}, {u"A", u"3"}}));
  EXPECT_TRUE(IniSectionLines(lines, u"Missing").empty());
}

}  // namespace
}  // namespace zelkora
