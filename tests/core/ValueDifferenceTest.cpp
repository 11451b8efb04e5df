// The difference of two element lists as the Restore dialog shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ValueDifference.h"

namespace zelkora {
namespace {

using K = ElementChange::Kind;
using List = std::vector<std::u16string>;

std::string Show(const std::vector<ElementChange>& changes) {
  std::string text;
  for (const ElementChange& change : changes) {
    text += change.kind == K::Added ? "+" : change.kind == K::Removed ? "-" : "~";
    text += std::string(change.text.begin(), change.text.end());
    text += "(" + std::to_string(change.from) + ">" + std::to_string(change.to) + ") ";
  }
  return text;
}

TEST(ValueDifference, NamesOnlyTheElementsThatChange) {
  struct Case {
    const char* what;
    List before;
    List after;
    std::vector<ElementChange> expected;
  };
  const Case cases[] = {
      {"equal lists", {u"a", u"b"}, {u"a", u"b"}, {}},
      {"both empty", {}, {}, {}},
      {"one added in the middle", {u"a", u"c"}, {u"a", u"b", u"c"}, {{K::Added, u"b", 0, 2}}},
      {"one removed", {u"a", u"b", u"c"}, {u"a", u"c"}, {{K::Removed, u"b", 2, 0}}},
      {"all new", {}, {u"x", u"y"}, {{K::Added, u"x", 0, 1}, {K::Added, u"y", 0, 2}}},
      {"all gone", {u"x"}, {}, {{K::Removed, u"x", 1, 0}}},
      {"the last moved to the front: one move, not two",
       {u"a", u"b", u"c", u"d"},
       {u"d", u"a", u"b", u"c"},
       {{K::Moved, u"d", 4, 1}}},
      {"two swapped: the later one moved", {u"a", u"b"}, {u"b", u"a"}, {{K::Moved, u"b", 2, 1}}},
      {"one moved to the front past others", {u"x", u"y", u"z", u"w"}, {u"z", u"x", u"w"},
       {{K::Removed, u"y", 2, 0}, {K::Moved, u"z", 3, 1}}},
      {"a changed text is a removal and an addition",
       {u"C:\\a", u"C:\\b"},
       {u"C:\\a", u"c:\\B"},
       {{K::Added, u"c:\\B", 0, 2}, {K::Removed, u"C:\\b", 2, 0}}},
      {"duplicates matched in order: the second copy went",
       {u"a", u"b", u"a"},
       {u"a", u"b"},
       {{K::Removed, u"a", 3, 0}}},
      {"a duplicate added", {u"a"}, {u"a", u"a"}, {{K::Added, u"a", 0, 2}}},
      {"empty elements count like others", {u"a", u""}, {u"", u"a"}, {{K::Moved, u"", 2, 1}}},
      {"added, removed and moved together",
       {u"a", u"b", u"c", u"d"},
       {u"d", u"b", u"new", u"c"},
       {{K::Added, u"new", 0, 3}, {K::Removed, u"a", 1, 0}, {K::Moved, u"d", 4, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(ElementDifference(c.before, c.after)), Show(c.expected)) << c.what;
  }
}

// Whatever the lists, applying the difference gives `after` back: every
// element of `after` is either added or matched, and none is named twice.
TEST(ValueDifference, AccountsForEveryElementOnce) {
  const List before{u"p", u"q", u"r", u"q", u"s", u"t", u"u"};
  const List after{u"u", u"q", u"x", u"p", u"s", u"q", u"y"};
  const std::vector<ElementChange> changes = ElementDifference(before, after);
  std::size_t added = 0;
  std::size_t removed = 0;
  std::vector<bool> seenTo(after.size() + 1, false);
  for (const ElementChange& change : changes) {
    if (change.kind == K::Removed) {
      ++removed;
      EXPECT_EQ(before[change.from - 1], change.text);
      continue;
    }
    if (change.kind == K::Added) ++added;
    if (change.kind == K::Moved) {
      EXPECT_EQ(before[change.from - 1], change.text);
    }
    EXPECT_EQ(after[change.to - 1], change.text);
    EXPECT_FALSE(seenTo[change.to]);
    seenTo[change.to] = true;
  }
  EXPECT_EQ(before.size() - removed, after.size() - added);  // the matched ones
  EXPECT_EQ(added, 2u);
  EXPECT_EQ(removed, 2u);  // "r" and "t"
}

}  // namespace
}  // namespace zelkora
