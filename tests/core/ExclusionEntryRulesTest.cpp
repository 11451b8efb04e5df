#include "dialogs/ExclusionEntryRules.h"

#include <gtest/gtest.h>

#include "settings/Exclusions.h"

namespace zelkora {
namespace {

TEST(ExclusionEntryRules, FirstFailingRuleGivesTheMessage) {
  TExclusions list;
  list.Add(u"Path", false, true);
  list.Add(u" TEMP", true, false);  // stored with a blank by an older version
  list.Add(u"", false, false);      // the placeholder of a new entry
  struct Case {
    std::u16string_view initial;
    std::u16string_view typed;
    bool notSplit;
    bool notCheck;
    std::optional<std::u16string> message;
  };
  const std::u16string empty = u"Variable name can't be empty";
  const std::u16string exists = u"This variable already exists";
  const std::u16string noOption = u"At least one option must be selected";
  const Case cases[] = {
      {u"", u"", true, true, empty},
      {u"", u" \t ", true, true, empty},
      {u"", u"INCLUDE", true, true, std::nullopt},
      {u"", u"INCLUDE", false, false, noOption},
      {u"", u"path", true, true, exists},
      {u"", u"  PATH  ", true, true, exists},
      {u"", u" TEMP", true, true, std::nullopt},  // taken as TEMP, which no entry holds
      {u"", u"TEMP", true, true, std::nullopt},
      {u"Path", u"Path", true, false, std::nullopt},  // the entry itself
      {u"Path", u"PATH", true, false, std::nullopt},  // the entry itself in another case
      {u"Path", u" path\t", true, false, std::nullopt},
      {u"Path", u"Path", false, false, noOption},
      {u" TEMP", u" TEMP", false, true, std::nullopt},
      {u" TEMP", u"path", false, true, exists},
      {u"", u"path", false, true, exists},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExclusionEntryProblem(list, c.initial, c.typed, c.notSplit, c.notCheck), c.message)
        << std::string(c.typed.begin(), c.typed.end());
  }
}

}  // namespace
}  // namespace zelkora
