// The place in a tree (expanded variables, focused node) over a reload.
#include <gtest/gtest.h>

#include "core/TreeFixture.h"
#include "model/TreePlace.h"

namespace zelkora::testing {
namespace {

class Place : public TwoTrees {
 protected:
  // A load clears what was expanded and focused; only RestorePlace brings it back.
  void Load() { user.LoadFromRegistry(RegRoot::CurrentUser, kUserKey); }
  void Set(std::u16string_view name, std::u16string_view value) {
    registry.SetText(RegRoot::CurrentUser, kUserKey, name, value);
  }
  // The focused node as "NAME" or "NAME/element text".
  std::u16string Focus() const {
    const TreeNode* node = user.GetFocusedNode();
    if (node == nullptr) return u"<none>";
    const TreeNode& variable = TETree::GetVariableNode(*node);
    return user.GetVariableName(variable) + (node->IsVariable() ? u"" : u"/" + user.GetElement(*node));
  }
};

TEST_F(Place, AReloadKeepsTheExpandedVariablesAndTheFocusWhereTheyStillAre) {
  struct Case {
    const char* what;
    std::u16string pathBefore;
    std::size_t focusedElement;  // of PATH
    std::u16string pathAfter;
    std::u16string focus;
  };
  // In the twin case, element 4 is the third x. After the change the x's sit at 0, 2, 3 and 5, and
  // the test expects index 3.
  const Case cases[] = {
      {"nothing changed", u"a;b;c", 1, u"a;b;c", u"PATH/b"},
      {"the element moved: its text wins", u"a;b;c", 1, u"b;a;c", u"PATH/b"},
      {"a twin: the one nearest the old position", u"x;a;x;b;x", 4, u"x;a;x;x;b;x", u"PATH/x"},
      {"the text is gone: the same position", u"a;b;c", 1, u"a;B2;c", u"PATH/B2"},
      {"the list is shorter: its last element", u"a;b;c", 2, u"a", u"PATH/a"},
  };
  for (const Case& c : cases) {
    Set(u"PATH", c.pathBefore);
    Set(u"TEMP", u"t;u");
    Load();
    user.SetExpanded(Var(user, u"PATH"), true);
    user.ActivateNode(Var(user, u"PATH").Children()[c.focusedElement].get());
    const TreePlace place = CapturePlace(user);
    Set(u"PATH", c.pathAfter);
    Load();
    // The load on its own has already forgotten the expansion before RestorePlace runs.
    EXPECT_FALSE(Var(user, u"PATH").IsExpanded()) << "a load alone forgets";
    RestorePlace(user, place);
    EXPECT_TRUE(Var(user, u"PATH").IsExpanded()) << c.what;
    EXPECT_FALSE(Var(user, u"TEMP").IsExpanded()) << c.what;
    EXPECT_EQ(Focus(), c.focus) << c.what;
    if (c.pathAfter == u"x;a;x;x;b;x") {
      EXPECT_EQ(user.GetFocusedNode(), Var(user, u"PATH").Children()[3].get()) << c.what;
    }
  }
}

TEST_F(Place, AVariableThatWentOrHidesGivesTheFocusToTheFirstVisible) {
  Set(u"B", u"1");
  Set(u"GONE", u"1");
  Load();
  // A variable added with true is read-only. It is added again after every Load, and the tests
  // never write it to the registry.
  user.AddVariable(u"A_RO", u"r", TRegDataType::rdString, true);
  user.ActivateNode(&Var(user, u"GONE"));
  TreePlace place = CapturePlace(user);
  registry.Open(RegRoot::CurrentUser, kUserKey, RegAccess::Full)->DeleteValue(u"GONE");
  Load();
  user.AddVariable(u"A_RO", u"r", TRegDataType::rdString, true);
  RestorePlace(user, place);
  // With GONE deleted, focus goes to the first visible variable, and A_RO sorts before B.
  EXPECT_EQ(Focus(), u"A_RO");

  // A read-only variable and its registry twin are told apart.
  Set(u"A_RO", u"twin");
  Load();
  user.AddVariable(u"A_RO", u"r", TRegDataType::rdString, true);
  for (const auto& variable : user.Variables()) {
    if (user.GetVariableReadOnly(*variable)) user.ActivateNode(variable.get());
  }
  place = CapturePlace(user);
  Load();
  user.AddVariable(u"A_RO", u"r", TRegDataType::rdString, true);
  // Focus is moved to B first, so the check after RestorePlace shows that the restore moved it
  // back.
  user.ActivateNode(&Var(user, u"B"));
  RestorePlace(user, place);
  EXPECT_TRUE(user.GetVariableReadOnly(*user.GetFocusedNode()));

  // Once read-only variables are hidden, the saved focus cannot be shown, so it falls to the
  // registry twin.
  user.ShowReadOnly(false);
  RestorePlace(user, place);
  EXPECT_EQ(Focus(), u"A_RO") << "the registry twin, the first visible";
  EXPECT_FALSE(user.GetVariableReadOnly(*user.GetFocusedNode()));
}

}  // namespace
}  // namespace zelkora::testing
