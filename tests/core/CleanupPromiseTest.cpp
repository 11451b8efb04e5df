// The merge rule, and clean-up's promise built on it: whatever the two
// scopes hold, a program started after a clean-up (without --missing) sees
// the same folders in the same order as before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "TreeFixture.h"
#include "model/CleanupRule.h"
#include "model/EnvironmentMerge.h"
#include "model/ValueList.h"

namespace zelkora::testing {
namespace {

// Each row gives a name, the system and user values (nullopt where that scope lacks the variable)
// and the expected merge. Path, in any letter case, and LIBPATH and Os2LibPath join system then
// user with a semicolon, and an empty system value drops out rather than leaving a leading ';'.
// Any other name, including PATHEXT and the near miss PathX, takes the user value whenever one
// exists, even an empty one. Only where both are absent is the result nullopt.
TEST(EnvironmentMerge, TheSearchPathsExtendEverythingElseIsReplaced) {
  const struct {
    std::u16string_view name;
    std::optional<std::u16string> system, user, merged;
  } cases[] = {
      {u"Path", u"C:\\s", u"C:\\u", u"C:\\s;C:\\u"},
      {u"PATH", u"C:\\s", std::nullopt, u"C:\\s"},
      {u"path", std::nullopt, u"C:\\u", u"C:\\u"},
      {u"Path", u"", u"C:\\u", u"C:\\u"},
      {u"LIBPATH", u"a", u"b", u"a;b"},
      {u"Os2LibPath", u"a", u"b", u"a;b"},
      {u"PATHEXT", u".COM;.EXE", u".PY", u".PY"},
      {u"TEMP", u"C:\\t", u"", u""},  // an empty user value still replaces
      {u"PathX", u"a", u"b", u"b"},
      {u"FOO", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The name is narrowed to char only for the failure message; every name in the table is ASCII.
    EXPECT_EQ(MergedValue(c.name, c.system, c.user), c.merged) << std::string(c.name.begin(), c.name.end());
  }
}

class CleanupPromise : public TwoTrees {
 protected:
  // The variable's value in `tree`, its elements expanded where they can be.
  static std::optional<std::u16string> Expanded(const TETree& tree, std::u16string_view name) {
    // A missing variable gives nullopt, not an empty string, so MergedValue can tell "absent" from
    // "empty" as in the table above.
    const TreeNode* variable = tree.FindVariable(name);
    if (variable == nullptr) return std::nullopt;
    // GetElementsEx gives one optional per child, in child order; index i pairs each result with
    // the child at the same position.
    const auto expanded = tree.GetElementsEx(*variable);
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
      // An element that cannot be expanded, such as one naming an undefined variable, keeps its
      // raw text from GetElement instead of being dropped.
      texts.push_back(expanded[i] ? *expanded[i] : tree.GetElement(*variable->Children()[i]));
    }
    return JoinValue(texts);
  }

  // The distinct folders a program gets, in order of first appearance.
  std::vector<std::u16string> Seen(std::u16string_view name) {
    // Both trees are verified at every reading, so this runs once before and once after the
    // clean-up in each round.
    sys.Verify();
    user.Verify();
    const std::optional<std::u16string> merged = MergedValue(name, Expanded(sys, name), Expanded(user, name));
    std::vector<std::u16string> folders;
    if (!merged) return folders;
    std::vector<std::u16string> pieces;
    SplitValue(*merged, pieces);
    std::unordered_set<std::u16string> seen;
    for (const std::u16string& piece : pieces) {
      // PathKey is both the duplicate test and the stored text, so two spellings with the same key
      // count as one folder at the place of their first appearance, and the before/after
      // comparison is made on keys.
      if (!piece.empty() && seen.insert(PathKey(piece)).second) folders.push_back(PathKey(piece));
    }
    return folders;
  }
};

// Each of 400 rounds fills one randomly named variable in both scopes with 1 to 6 pool elements.
// The pool mixes case and trailing-backslash variants, empty elements, defined and undefined
// references, a quoted semicolon and bare roots. The test then checks that cleaning the user value
// leaves the folder list unchanged.
TEST_F(CleanupPromise, AProgramSeesTheSameFoldersAfterwards) {
  const std::u16string_view names[] = {u"Path", u"PATHEXT", u"FOO", u"LUA_PATH", u"LibPath"};
  const std::u16string_view pool[] = {u"C:\\a",  u"c:\\A\\", u"C:\\b", u"",         u"%REF%",  u"%NOSUCH%\\x",
                                      u"C:\\",   u"C:",      u".EXE",  u".exe",     u"D:\\p",  u"\"C:\\q;r\"",
                                      u"C:\\q",  u"%ref%\\", u"\\",    u"C:\\a\\\\"};
  // A fixed seed makes every run draw the same rounds, so a failing case can be repeated.
  std::mt19937 random(20261214);
  const auto value = [&] {
    // random() % 6 + 1 gives between 1 and 6 elements, never an empty value.
    std::vector<std::u16string> elements(random() % 6 + 1);
    for (auto& element : elements) element = pool[random() % std::size(pool)];
    return JoinValue(elements);
  };
  for (int round = 0; round < 400; ++round) {
    sys.Clear();
    user.Clear();
    user.AddVariable(u"REF", u"C:\\b", TRegDataType::rdString, false);
    const std::u16string_view name = names[random() % std::size(names)];
    const std::u16string systemValue = value();
    const std::u16string userValue = value();
    // Rounds 0, 5, 10 and so on leave the system scope without the variable, so the user value
    // stands alone in the merge.
    if (round % 5 != 0) sys.AddVariable(name, systemValue, TRegDataType::rdExpandString, false);
    user.AddVariable(name, userValue, TRegDataType::rdExpandString, false);
    const std::vector<std::u16string> before = Seen(name);
    TreeNode& variable = Var(user, name);
    // Removals are computed on the user variable only; the system value is left as drawn.
    const std::vector<CleanupRemoval> removals = CleanupRemovals(user, variable, false, fileSystem);
    user.SetVariableValue(variable, ValueWithout(user, variable, removals));
    // The drawn values and the name go into the failure message, so a failing round can be rebuilt
    // by hand.
    EXPECT_EQ(Seen(name), before) << "system " << ::testing::PrintToString(systemValue) << " user "
                                  << ::testing::PrintToString(userValue) << " in "
                                  << ::testing::PrintToString(std::u16string(name));
  }
}

}  // namespace
}  // namespace zelkora::testing
