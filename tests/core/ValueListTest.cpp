#include "model/ValueList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ExactValues.h"

namespace zelkora {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::u16string> Split(std::u16string_view value) {
  std::vector<std::u16string> list{u"left over from before"};
  SplitValue(value, list);
  return list;
}

// Splitting and joining give every value back exactly, also where a quote
// stands in the middle or at the end of an element or is never closed.
TEST(ValueList, SplitAndJoinGiveTheValueBack) {
  for (const ExactValue& c : ExactValues()) {
    const auto list = Split(c.value);
    EXPECT_THAT(list, ElementsAreArray(c.elements)) << "split of " << testing::PrintToString(c.value);
    EXPECT_EQ(JoinValue(list), c.value);
  }
}

TEST(ValueList, SplitKeepsCombiningMarksAndSurrogates) {
  struct Case {
    std::u16string value;
    std::vector<std::u16string> elements;
  };
  const Case cases[] = {
      // A mark behind ";" starts the next element rather than disappearing
      // with the separator.
      {u"e\u0301;\u0301x", {u"e\u0301", u"\u0301x"}},
      {u"a;\u0301", {u"a", u"\u0301"}},
      {u"\"a;\u0301\"\u0301;b", {u"\"a;\u0301\"\u0301", u"b"}},
      {u"\U0001F600;\"\U0001F600;\"", {u"\U0001F600", u"\"\U0001F600;\""}},
      {u"\xD800;\xDC00", {u"\xD800", u"\xDC00"}},
  };
  for (const Case& c : cases) {
    const auto list = Split(c.value);
    EXPECT_THAT(list, ElementsAreArray(c.elements)) << "split of " << testing::PrintToString(c.value);
    EXPECT_EQ(JoinValue(list), c.value);
  }
}

// Elements are the same path when the file system would call them the same:
// ordinal, ignoring case code unit by code unit, a trailing backslash aside.
// The locale's rule would drop paths the file system keeps apart.
TEST(ValueList, CleanupDropsEmptyElementsAndRepeatedPaths) {
  struct Case {
    std::u16string value;
    std::u16string cleaned;
  };
  const Case cases[] = {
      {u"C:\\Stra\u00DFe;C:\\Strasse;C:\\STRASSE", u"C:\\Stra\u00DFe;C:\\Strasse"},
      {u"C:\\ab;C:\\a\u00ADb", u"C:\\ab;C:\\a\u00ADb"},  // a soft hyphen makes another name
      {u"C:\\A;;c:\\a;D:\\;C:\\A\\", u"C:\\A;D:\\"},
      {u"C:\\x\\;c:\\X", u"C:\\x\\"},  // the first keeps its spelling
      {u"C:\\x\\\\;C:\\x", u"C:\\x\\\\;C:\\x"},  // one backslash only
      {u"C:\\;C:;c:\\", u"C:\\;C:"},  // a drive's root is not its current folder
      {u"\\;\\", u"\\"},
      {u";;", u""},
      {u"", u""},
      {u"x", u"x"},
      {u"c:\\\u00E9t\u00E9;C:\\\u00C9T\u00C9;\"c:\\\u00E9t\u00E9\"", u"c:\\\u00E9t\u00E9;\"c:\\\u00E9t\u00E9\""},
      {u" a;a;a ", u" a;a;a "},  // no trimming
      {u"\"a;b\";\"A;B\";a", u"\"a;b\";a"},
      {u"\"C:\\Program Files\"\\bin;\"c:\\program files\"\\BIN\\;x", u"\"C:\\Program Files\"\\bin;x"},
      {u"\U0001F600;\U0001F600;\U0001F601", u"\U0001F600;\U0001F601"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanupValue(u"Path", c.value), c.cleaned) << testing::PrintToString(c.value);
}

}  // namespace
}  // namespace zelkora
