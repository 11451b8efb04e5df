// The texts of exceptions and console output go through these two: nothing
// may be dropped silently, and what cannot be converted shows as U+FFFD.
#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

TEST(EncodeUtf8, WritesEachLengthAndReplacesLoneSurrogates) {
  struct Case {
    std::u16string utf16;
    std::string expected;
  };
  const Case cases[] = {
      {u"", ""},
      {u"C:\\Temp", "C:\\Temp"},
      {u"\u00E9\u041F", "\xC3\xA9\xD0\x9F"},
      {u"\u7DE8", "\xE7\xB7\xA8"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"},  // high surrogate without its pair
      {u"x" + std::u16string(1, char16_t(0xDE00)), "x\xEF\xBF\xBD"},  // low surrogate alone
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeUtf8(c.utf16), c.expected);
}

TEST(DecodeUtf8Substituting, KeepsWhatIsWellFormedAndMarksTheRest) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"", u""},
      {"Can not read 'C:\\\xE7\xB7\xA8'", u"Can not read 'C:\\\u7DE8'"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xE2\x82" "b", u"a\uFFFDb"},       // cut short: one mark for the whole start
      {"a\x80\x80" "b", u"a\uFFFD\uFFFDb"},  // stray continuation bytes
      {"\xC0\xAF", u"\uFFFD"},               // overlong '/'
      {"\xE9t\xE9", u"\uFFFDt\uFFFD"},       // Latin-1, not UTF-8
      {"end\xE2", u"end\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8Substituting(c.utf8), c.expected) << c.utf8;
}

TEST(DecodeUtf8Substituting, AgreesWithTheStrictDecoderOnWellFormedText) {
  const std::string text = "PATH=C:\\\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0;\xF0\x9F\x98\x80";
  ASSERT_TRUE(DecodeUtf8(text));
  EXPECT_EQ(DecodeUtf8Substituting(text), *DecodeUtf8(text));
}

}  // namespace
}  // namespace zelkora
