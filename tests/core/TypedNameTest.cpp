#include "dialogs/TypedName.h"

#include <gtest/gtest.h>

#include "TreeFixture.h"
#include "dialogs/ExclusionEntryRules.h"
#include "dialogs/NewVariableRules.h"

namespace zelkora {
namespace {

// Blanks around a typed name cannot be seen: both dialogs check the name
// without them, so " PATH" is the PATH that exists.
class TypedNames : public testing::TwoTrees {};

TEST_F(TypedNames, BothDialogsCheckTheNameWithoutItsBlanks) {
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a");
  user.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
  TExclusions list;
  list.Add(u"PATH", false, true);
  const std::u16string empty = u"Variable name can't be empty";
  const std::u16string exists = u"This variable already exists";
  struct Case {
    std::u16string_view typed;
    std::u16string_view trimmed;
    std::optional<std::u16string> message;
  };
  const Case cases[] = {
      {u" PATH", u"PATH", exists},      {u"PATH ", u"PATH", exists},  {u"\tpath\r\n", u"path", exists},
      {u" \t ", u"", empty},            {u"", u"", empty},            {u" NEW VAR ", u"NEW VAR", std::nullopt},
      {u"\u00A0NEW", u"\u00A0NEW", std::nullopt},  // a no-break space is a character of the name
  };
  for (const Case& c : cases) {
    const std::string typed(c.typed.begin(), c.typed.end());
    EXPECT_EQ(TrimmedName(c.typed), c.trimmed) << typed;
    EXPECT_EQ(NewVariableNameProblem(c.typed, user), c.message) << typed;
    EXPECT_EQ(ExclusionEntryProblem(list, u"", c.typed, true, true), c.message) << typed;
  }
}

}  // namespace
}  // namespace zelkora
