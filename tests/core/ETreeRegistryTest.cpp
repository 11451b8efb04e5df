// Loading a scope from the registry and writing it back, including a save
// that fails at every possible write.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

constexpr RegRoot kRoot = RegRoot::CurrentUser;
constexpr std::u16string_view kKey = u"\\Environment";

class Registry : public TwoTrees {
 protected:
  // A key with string values of both types and values of other types.
  void Fill(MemoryRegistry& target) {
    target.SetText(kRoot, kKey, u"Path", u"C:\\a;C:\\b", RegType::ExpandString);
    target.SetText(kRoot, kKey, u"FOO", u"foo");
    target.SetText(kRoot, kKey, u"GONE", u"gone");
    target.SetText(kRoot, kKey, u"", u"default");
    target.SetTextWithoutNul(kRoot, kKey, u"BARE", u"bare");
    target.SetText(kRoot, kKey, u"TEMP", u"t1;t2");
    target.SetRaw(kRoot, kKey, u"MULTI", RegType::MultiString, {'a', 0, 0, 0, 0, 0});
    target.SetDword(kRoot, kKey, u"NUMBER", 42);
    target.SetRaw(kRoot, kKey, u"BLOB", RegType::Binary, {1, 2, 3});
  }

  // Renames FOO to BAR, Path to PATH and the default value (no variable
  // name Windows can carry) to DEF, deletes GONE, empties TEMP, changes
  // BARE's type, adds NEW and a read-only variable.
  void Edit(TETree& tree) {
    tree.AcceptEdit(Var(tree, u"FOO"), u"BAR");
    tree.AcceptEdit(Var(tree, u"Path"), u"PATH");
    tree.ActivateNode(&Var(tree, u"GONE"));
    tree.DeleteSelectedNodes();
    for (int i = 0; i < 2; ++i) {
      tree.ActivateNode(&Elem(tree, u"TEMP", 0));
      tree.DeleteSelectedNodes();
    }
    tree.AcceptEdit(Var(tree, u""), u"DEF");
    tree.ActivateNode(&Var(tree, u"BARE"));
    tree.UndoableChangeType();
    tree.UndoableAddVariable(u"NEW", u"n1;n2", TRegDataType::rdString, false);
    tree.AddVariable(u"RO", u"r", TRegDataType::rdString, true);
    tree.AddVariable(u"NEW", u"read-only twin", TRegDataType::rdString, true);
  }

  struct Expected {
    std::u16string name;
    std::optional<std::u16string> before;
    std::optional<std::u16string> after;
    std::uint32_t typeAfter;
  };
  const std::vector<Expected> kExpected{
      {u"PATH", u"C:\\a;C:\\b", u"C:\\a;C:\\b", RegType::ExpandString},
      {u"FOO", u"foo", std::nullopt, 0},
      {u"BAR", std::nullopt, u"foo", RegType::String},
      {u"GONE", u"gone", std::nullopt, 0},
      {u"", u"default", std::nullopt, 0},
      {u"DEF", std::nullopt, u"default", RegType::String},
      {u"BARE", u"bare", u"bare", RegType::ExpandString},
      {u"TEMP", u"t1;t2", u"", RegType::String},
      {u"NEW", std::nullopt, u"n1;n2", RegType::String},
      {u"RO", std::nullopt, std::nullopt, 0},
  };

  void ExpectOtherTypesUntouched(const MemoryRegistry& target) {
    EXPECT_EQ(target.GetRaw(kRoot, kKey, u"MULTI")->bytes, (std::vector<std::uint8_t>{'a', 0, 0, 0, 0, 0}));
    EXPECT_EQ(target.GetDword(kRoot, kKey, u"NUMBER"), 42u);
    EXPECT_EQ(target.GetRaw(kRoot, kKey, u"BLOB")->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  }
};

TEST_F(Registry, LoadTakesStringValuesOnlyInSortedOrder) {
  Fill(registry);
  exclusions.Add(u"TEMP", false, true);
  user.LoadFromRegistry(kRoot, kKey);
  EXPECT_EQ(Dump(user), u"=default|BARE=bare|FOO=foo|GONE=gone|Path=C:\\a;C:\\b|TEMP=t1;t2");
  EXPECT_EQ(Var(user, u"Path").Children().size(), 2u);
  EXPECT_EQ(Var(user, u"TEMP").Children().size(), 1u);
  EXPECT_EQ(user.GetVariableType(Var(user, u"Path")), TRegDataType::rdExpandString);
  EXPECT_FALSE(user.GetVariableReadOnly(Var(user, u"FOO")));
  EXPECT_EQ(user.GetFocusedNode(), nullptr);
  EXPECT_EQ(stack.GetPos(), 0);

  registry.DenyOpen(kRoot, kKey, RegAccess::Read);
  user.LoadFromRegistry(kRoot, kKey);
  EXPECT_EQ(Dump(user), u"");
  user.LoadFromRegistry(kRoot, u"\\Missing");
  EXPECT_EQ(Dump(user), u"");
}

TEST_F(Registry, SaveLeavesExactlyTheWritableVariablesAndOtherTypes) {
  Fill(registry);
  user.LoadFromRegistry(kRoot, kKey);
  Edit(user);
  user.SaveToRegistry();
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
    EXPECT_EQ(registry.GetText(kRoot, kKey, e.name), e.after);
    if (e.after) {
      EXPECT_EQ(registry.GetType(kRoot, kKey, e.name), e.typeAfter);
    }
  }
  ExpectOtherTypesUntouched(registry);
  std::vector<std::u16string> names = registry.GetValueNames(kRoot, kKey);
  EXPECT_NE(std::find(names.begin(), names.end(), u"PATH"), names.end());  // the new spelling is stored
  EXPECT_EQ(std::find(names.begin(), names.end(), u"Path"), names.end());
  EXPECT_EQ(names.size(), 9u);

  // Loading back gives the tree's writable variables.
  TETree reloaded({registry, fileSystem, prompts}, nullptr);
  reloaded.LoadFromRegistry(kRoot, kKey);
  EXPECT_EQ(Dump(reloaded), u"BAR=foo|BARE=bare|DEF=default|NEW=n1;n2|PATH=C:\\a;C:\\b|TEMP=");
}

TEST_F(Registry, AKeyThatCannotBeOpenedForWritingIsReportedBeforeAnyChange) {
  Fill(registry);
  user.LoadFromRegistry(kRoot, kKey);
  Edit(user);
  registry.DenyOpen(kRoot, kKey, RegAccess::Full);
  try {
    user.SaveToRegistry();
    FAIL() << "no error";
  } catch (const TreeSaveError& error) {
    EXPECT_EQ(error.Message(), u"Error writing to the registry, the registry key is locked by another process");
  }
  EXPECT_EQ(registry.WriteCount(), 0u);
}

// A save that fails at its k-th write, for every k: each variable keeps its
// old or gets its new value, other types stay, and the next save completes
// the job. The case-only rename is the one exception: its stored spelling
// must be deleted and written anew, so a failure at that very write leaves
// it missing until the next save (it held its new value just before).
TEST_F(Registry, AFailedSaveLeavesEveryVariableOldOrNew) {
  int failuresSeen = 0;
  int caseRenameGaps = 0;
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    MemoryRegistry target;
    Fill(target);
    TETree tree({target, fileSystem, prompts}, nullptr);
    tree.LoadFromRegistry(kRoot, kKey);
    Edit(tree);
    target.FailWritesFrom(k);
    bool failed = false;
    try {
      tree.SaveToRegistry();
    } catch (const RegistryError&) {
      failed = true;
    }
    for (const Expected& e : kExpected) {
      SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
      const std::optional<std::u16string> now = target.GetText(kRoot, kKey, e.name);
      if (e.name == u"PATH" && !now) {
        ++caseRenameGaps;
        continue;
      }
      EXPECT_TRUE(now == e.before || now == e.after);
    }
    ExpectOtherTypesUntouched(target);
    if (!failed) break;
    ++failuresSeen;
    target.ClearWriteFailures();
    tree.SaveToRegistry();
    for (const Expected& e : kExpected) EXPECT_EQ(target.GetText(kRoot, kKey, e.name), e.after);
    EXPECT_EQ(target.GetValueNames(kRoot, kKey).size(), 9u);
  }
  EXPECT_GE(failuresSeen, 9);
  EXPECT_EQ(caseRenameGaps, 1);
}

}  // namespace
}  // namespace zelkora::testing
