/*
 * Checks TExclusions as a map from variable names to two flags, split and check. Names match with
 * only A–Z folded, and a name with no entry answers true to both flags. Entries are walked by
 * index in folded order, and GetKey or GetValue at Count() throws std::out_of_range. An Add or
 * AddAll that meets a name already held throws std::invalid_argument and leaves the held entry as
 * it was. Handlers from AddOnChange run after each completed change, and not for a Remove that
 * finds nothing.
 */
#include "settings/Exclusions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zelkora {
namespace {

TEST(Exclusions, NamesFoldOnlyAToZ) {
  TExclusions list;
  list.Add(u"PATH", false, true);
  list.Add(u"\u00C4X", true, false);
  EXPECT_FALSE(list.isSplit(u"Path"));
  EXPECT_FALSE(list.isSplit(u"path"));
  EXPECT_TRUE(list.isCheck(u"path"));
  EXPECT_THROW(list.Add(u"path", true, true), std::invalid_argument);
  EXPECT_FALSE(list.isSplit(u"PATH"));  // unchanged by the refused Add
  // U+00E4 and U+00C4 differ outside A–Z, so this is a new entry, and the older one keeps its
  // check flag false.
  list.Add(u"\u00E4X", true, true);     // ä is not folded onto Ä
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_FALSE(list.isCheck(u"\u00C4X"));
  EXPECT_TRUE(list.isCheck(u"\u00E4X"));
  // No entry, or an entry with both flags, changes nothing.
  EXPECT_TRUE(list.isSplit(u"OTHER"));
  EXPECT_TRUE(list.isCheck(u"OTHER"));
  EXPECT_FALSE(list.ContainsKey(u"OTHER"));
}

TEST(Exclusions, IndexWalksInFoldedOrder) {
  TExclusions list;
  for (const char16_t* name : {u"z", u"A_B", u"a", u"AB"}) list.Add(name, true, true);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.GetKey(i));
  // This order comes from comparing with a–z folded up to A–Z: 'B' (0x42) is below '_' (0x5F), so
  // AB precedes A_B.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"AB", u"A_B", u"z"}));
  EXPECT_THROW((void)list.GetKey(list.Count()), std::out_of_range);
  EXPECT_THROW((void)list.GetValue(list.Count()), std::out_of_range);
  EXPECT_TRUE(list.GetValue(0).isSplit());

  // The order follows every change, also as the handlers see it.
  std::vector<std::u16string> firstSeen;
  list.AddOnChange([&] { firstSeen.push_back(list.Count() == 0 ? u"" : list.GetKey(0)); });
  list.Remove(u"a");
  list.Add(u"_", false, true);
  list.Add(u"0", true, false);
  // Removing "a" leaves AB first. "_" then sorts after "z", since 0x5F is above 'Z' (0x5A). "0"
  // (0x30) becomes first.
  EXPECT_EQ(firstSeen, (std::vector<std::u16string>{u"AB", u"AB", u"0"}));
  names.clear();
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.GetKey(i));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"0", u"AB", u"A_B", u"z", u"_"}));
  EXPECT_FALSE(list.GetValue(4).isSplit());
  EXPECT_FALSE(list.GetValue(0).isCheck());
  list.Clear();
  EXPECT_THROW((void)list.GetKey(0), std::out_of_range);
}

TEST(Exclusions, HandlersSeeEachCompletedChange) {
  TExclusions list;
  std::vector<std::size_t> seen;
  list.AddOnChange([&] { seen.push_back(list.Count()); });
  list.Add(u"A", true, true);
  list.Add(u"B", false, false);
  list.Remove(u"missing");
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
  list.Add(u"C", true, false);
  seen.clear();
  list.Clear();
  // Clear gives one notification per entry, and each call already sees an empty list. Clearing an
  // empty list gives none.
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 0, 0}));
  list.Clear();
  EXPECT_EQ(seen.size(), 3u);

  TExclusions copy;
  copy.Add(u"X", false, true);
  copy.Add(u"Y", true, false);
  list.Add(u"y", true, true);
  // "y" already holds "Y" with both flags, so the copied Y with check false is refused.
  EXPECT_THROW(list.AddAll(copy), std::invalid_argument);
  EXPECT_TRUE(list.ContainsKey(u"Y"));
  EXPECT_TRUE(list.isCheck(u"Y"));  // the entry that was there stays
}

}  // namespace
}  // namespace zelkora
