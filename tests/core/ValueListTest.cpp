#include "model/ValueList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelkora {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::u16string> Split(std::u16string_view value) {
  std::vector<std::u16string> list{u"left over from before"};
  SplitValue(value, list);
  return list;
}

struct SplitCase {
  std::u16string value;
  std::vector<std::u16string> elements;
};

// Every case here joins back to its value.
const SplitCase kRoundTrips[] = {
    {u"", {u""}},
    {u";", {u"", u""}},
    {u";;", {u"", u"", u""}},
    {u"a;;b", {u"a", u"", u"b"}},
    {u"a;", {u"a", u""}},
    {u";a", {u"", u"a"}},
    {u"C:\\Windows;C:\\Tools", {u"C:\\Windows", u"C:\\Tools"}},
    {u" a ; b ", {u" a ", u" b "}},
    {u"\"a;b\";c", {u"\"a;b\"", u"c"}},
    {u"\"a;b", {u"\"a;b"}},
    {u"\"", {u"\""}},
    {u"\"\";\"\"", {u"\"\"", u"\"\""}},
    {u"\"a\";", {u"\"a\"", u""}},
    {u"a\"b;c\"", {u"a\"b", u"c\""}},  // a quote inside an element protects nothing
    // Combining marks stay with their character, and a mark behind ";"
    // starts the next element rather than disappearing with the separator.
    {u"e\u0301;\u0301x", {u"e\u0301", u"\u0301x"}},
    {u"a;\u0301", {u"a", u"\u0301"}},
    {u"\"a;\u0301\"\u0301;b", {u"\"a;\u0301\"\u0301", u"b"}},
    // Surrogate pairs and lone surrogates are copied as they are.
    {u"\U0001F600;\"\U0001F600;\"", {u"\U0001F600", u"\"\U0001F600;\""}},
    {u"\xD800;\xDC00", {u"\xD800", u"\xDC00"}},
};

TEST(ValueList, SplitAndJoinRoundTrip) {
  for (const SplitCase& c : kRoundTrips) {
    const auto list = Split(c.value);
    EXPECT_THAT(list, ElementsAreArray(c.elements)) << "split of " << testing::PrintToString(c.value);
    EXPECT_EQ(JoinValue(list), c.value);
  }
}

TEST(ValueList, ClosingQuoteEndsTheElement) {
  struct Case {
    std::u16string value;
    std::vector<std::u16string> elements;
    std::u16string joined;
  };
  const Case cases[] = {
      {u"\"a\"b", {u"\"a\"", u"b"}, u"\"a\";b"},
      {u"\"C:\\a b\"x;y", {u"\"C:\\a b\"", u"x", u"y"}, u"\"C:\\a b\";x;y"},
      {u"\"a\"\"b\"", {u"\"a\"", u"\"b\""}, u"\"a\";\"b\""},
      {u"\"a\"\u0301b", {u"\"a\"\u0301", u"b"}, u"\"a\"\u0301;b"},
  };
  for (const Case& c : cases) {
    const auto list = Split(c.value);
    EXPECT_THAT(list, ElementsAreArray(c.elements));
    EXPECT_EQ(JoinValue(list), c.joined);
  }
}

TEST(ValueList, CleanupDropsEmptyAndRepeatedElements) {
  struct Case {
    std::u16string value;
    std::u16string cleaned;
  };
  const Case cases[] = {
      {u"C:\\A;;c:\\a;D:\\;C:\\A\\", u"C:\\A;D:\\;C:\\A\\"},
      {u";;", u""},
      {u"", u""},
      {u"x", u"x"},
      {u"c:\\été;C:\\ÉTÉ;\"c:\\été\"", u"c:\\été;\"c:\\été\""},
      {u" a;a;a ", u" a;a;a "},  // no trimming
      {u"\"a;b\";\"A;B\";a", u"\"a;b\";a"},
      {u"\"a\"b;b", u"\"a\";b"},
      {u"\U0001F600;\U0001F600;\U0001F601", u"\U0001F600;\U0001F601"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanupValue(c.value), c.cleaned) << testing::PrintToString(c.value);
}

}  // namespace
}  // namespace zelkora
