// Drops of variables between the scopes and of elements within and between
// variables: where a drop is refused, where it lands, and one undo step.
#include <gtest/gtest.h>

#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

using Kind = TETree::DropKind;

// Fixture with two writable split variables per scope: SYSRO is read-only through its last
// argument, and user WHOLE is kept whole by the exclusion.
class Drops : public TwoTrees {
 protected:
  Drops() {
    sys.AddVariable(u"PATH", u"s1;s2", TRegDataType::rdExpandString, false);
    sys.AddVariable(u"SYSRO", u"r1;r2", TRegDataType::rdString, true);
    user.AddVariable(u"PATH", u"u1;u2;u3", TRegDataType::rdString, false);
    user.AddVariable(u"MOVE", u"m1;m2", TRegDataType::rdExpandString, false);
    user.AddVariable(u"WHOLE", u"w1;w2", TRegDataType::rdString, false);
    exclusions.Add(u"WHOLE", false, true);
  }
};

// The source tree's focused node is what is being dragged: a variable here, an element from the
// second block on. With the third argument false, every drop in this test is refused.
TEST_F(Drops, WhatIsRefusedAndWhatIsTaken) {
  // A variable goes to the other scope only, and only into an editable one.
  user.ActivateNode(&Var(user, u"MOVE"));
  // A variable is taken on empty space or over any node of the other tree, even the read-only
  // SYSRO.
  EXPECT_EQ(sys.AcceptsDrop(&user, nullptr, true), Kind::Variable);
  EXPECT_EQ(sys.AcceptsDrop(&user, &Var(sys, u"SYSRO"), true), Kind::Variable);
  EXPECT_EQ(sys.AcceptsDrop(&user, nullptr, false), Kind::Refused);
  // A variable can never be dropped into its own tree.
  EXPECT_EQ(user.AcceptsDrop(&user, &Var(user, u"PATH"), true), Kind::Refused);
  EXPECT_EQ(sys.AcceptsDrop(nullptr, nullptr, true), Kind::Refused);  // not one of our trees
  EXPECT_EQ(user.AcceptsDrop(&user, &Var(user, u"MOVE"), true), Kind::Refused);  // onto itself

  // An element goes over a node of a writable, split variable.
  user.ActivateNode(&Elem(user, u"MOVE", 0));
  // An element is taken over a variable or an element, within its tree or across trees.
  EXPECT_EQ(user.AcceptsDrop(&user, &Var(user, u"PATH"), true), Kind::Element);
  EXPECT_EQ(user.AcceptsDrop(&user, &Elem(user, u"MOVE", 1), true), Kind::Element);
  EXPECT_EQ(sys.AcceptsDrop(&user, &Elem(sys, u"PATH", 0), true), Kind::Element);
  EXPECT_EQ(user.AcceptsDrop(&user, &Elem(user, u"MOVE", 0), true), Kind::Refused);
  EXPECT_EQ(user.AcceptsDrop(&user, nullptr, true), Kind::Refused);
  // Read-only targets are refused, as is WHOLE below, whose value is not split into elements.
  EXPECT_EQ(sys.AcceptsDrop(&user, &Elem(sys, u"SYSRO", 0), true), Kind::Refused);
  EXPECT_EQ(sys.AcceptsDrop(&user, &Var(sys, u"SYSRO"), true), Kind::Refused);
  EXPECT_EQ(user.AcceptsDrop(&user, &Var(user, u"WHOLE"), true), Kind::Refused);
  EXPECT_EQ(sys.AcceptsDrop(&user, &Elem(sys, u"PATH", 0), false), Kind::Refused);

  // With nothing focused in the source tree, nothing is dragged.
  user.ActivateNode(nullptr);
  EXPECT_EQ(sys.AcceptsDrop(&user, nullptr, true), Kind::Refused);  // nothing dragged
  // Only writable nodes can start a drag; read-only ones cannot, whether variable or element.
  EXPECT_TRUE(user.CanDrag(Elem(user, u"MOVE", 0)));
  EXPECT_FALSE(sys.CanDrag(Elem(sys, u"SYSRO", 0)));
  EXPECT_FALSE(sys.CanDrag(Var(sys, u"SYSRO")));
}

TEST_F(Drops, VariableMovesToTheOtherScopeAndOneUndoBringsItBack) {
  user.ActivateNode(&Var(user, u"MOVE"));
  // MOVE has no namesake in the system tree, so no overwrite prompt appears.
  ASSERT_TRUE(sys.DropVariable(user));
  EXPECT_EQ(Dump(sys), u"MOVE=m1;m2|PATH=s1;s2|SYSRO=r1;r2");  // sorted into place
  EXPECT_EQ(Dump(user), u"PATH=u1;u2;u3|WHOLE=w1;w2");
  EXPECT_EQ(sys.GetFocusedNode(), &Var(sys, u"MOVE"));
  // The moved variable keeps its expand type.
  EXPECT_EQ(sys.GetVariableType(Var(sys, u"MOVE")), TRegDataType::rdExpandString);
  EXPECT_TRUE(prompts.shown.empty());
  // One undo step advances the stack position by 2, and that one step covers both trees.
  EXPECT_EQ(stack.GetPos(), 2);
  stack.Undo();
  EXPECT_EQ(Dump(user), u"MOVE=m1;m2|PATH=u1;u2;u3|WHOLE=w1;w2");
  EXPECT_EQ(Dump(sys), u"PATH=s1;s2|SYSRO=r1;r2");
}

TEST_F(Drops, OverwriteIsAskedAndNoChangesNothing) {
  user.ActivateNode(&Var(user, u"PATH"));
  // The fake prompt answers No, and DropVariable returns false with no step and no change.
  prompts.answer = ModalResult::No;
  EXPECT_FALSE(sys.DropVariable(user));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0], u"Variable 'PATH' already exists\r\nDo you want to overwrite it?");
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_EQ(Dump(sys), u"PATH=s1;s2|SYSRO=r1;r2");

  prompts.answer = ModalResult::Yes;
  ASSERT_TRUE(sys.DropVariable(user));
  // After a Yes, the system PATH takes the user's value and the user's string type, and the user's
  // PATH is gone.
  EXPECT_EQ(Dump(sys), u"PATH=u1;u2;u3|SYSRO=r1;r2");
  EXPECT_EQ(sys.GetVariableType(Var(sys, u"PATH")), TRegDataType::rdString);  // the moved one whole
  EXPECT_FALSE(user.IsExist(u"PATH"));
  stack.Undo();
  EXPECT_EQ(Dump(sys), u"PATH=s1;s2|SYSRO=r1;r2");
  EXPECT_EQ(Dump(user), u"MOVE=m1;m2|PATH=u1;u2;u3|WHOLE=w1;w2");
}

// As Paste: a variable never lands on a read-only one (which is never saved,
// so its name would be written instead), nor under a name Windows cannot
// carry.
TEST_F(Drops, AVariableNeverReplacesAReadOnlyOneNorBringsANameWindowsCannotCarry) {
  // A user variable named like the read-only system one, and one with "=" in its name.
  user.AddVariable(u"SYSRO", u"mine", TRegDataType::rdString, false);
  user.AddVariable(u"bad=", u"b", TRegDataType::rdString, false);
  for (const char16_t* name : {u"SYSRO", u"bad="}) {
    // Each char16_t is narrowed to char, which is enough for these ASCII names.
    SCOPED_TRACE(std::string(name, name + std::u16string_view(name).size()));
    user.ActivateNode(&Var(user, name));
    EXPECT_EQ(sys.AcceptsDrop(&user, nullptr, true), Kind::Refused);
    prompts.shown.clear();
    // Dropping anyway is refused with exactly one prompt for each name; the last prompt is the one
    // for "bad=".
    EXPECT_FALSE(sys.DropVariable(user));
    EXPECT_EQ(prompts.shown.size(), 1u);
  }
  EXPECT_EQ(prompts.shown.back(), u"A variable name can not contain \"=\"");
  EXPECT_EQ(Dump(sys), u"PATH=s1;s2|SYSRO=r1;r2");
  // The read-only system variable survives with its flag.
  EXPECT_TRUE(sys.GetVariableReadOnly(Var(sys, u"SYSRO")));
  EXPECT_EQ(stack.GetPos(), 0);
}

TEST_F(Drops, ElementLandsWhereThePointerSays) {
  struct Case {
    const char* what;
    std::size_t dragged;  // element of user PATH
    const char16_t* targetVariable;
    int targetElement;  // -1: the variable itself
    bool lower;
    const char16_t* path;  // user PATH afterwards
    const char16_t* move;  // user MOVE afterwards
  };
  // Dropping on the lower part of a variable inserts as its first element, the upper part as its
  // last. On an element, the lower part inserts after it and the upper part before it. For
  // example, u1 dropped low on PATH's u2 gives u2;u1;u3.
  const Case cases[] = {
      {"lower part of a variable: first element", 2, u"MOVE", -1, true, u"PATH=u1;u2", u"MOVE=u3;m1;m2"},
      {"upper part of a variable: last element", 0, u"MOVE", -1, false, u"PATH=u2;u3", u"MOVE=m1;m2;u1"},
      {"lower part of an element: after it", 0, u"MOVE", 0, true, u"PATH=u2;u3", u"MOVE=m1;u1;m2"},
      {"upper part of an element: before it", 0, u"MOVE", 1, false, u"PATH=u2;u3", u"MOVE=m1;u1;m2"},
      {"within a variable, down past the next", 0, u"PATH", 1, true, u"PATH=u2;u1;u3", u"MOVE=m1;m2"},
      {"within a variable, up before the first", 2, u"PATH", 0, false, u"PATH=u3;u1;u2", u"MOVE=m1;m2"},
      {"its own variable, lower part", 2, u"PATH", -1, true, u"PATH=u3;u1;u2", u"MOVE=m1;m2"},
  };
  for (const Case& c : cases) {
    user.ActivateNode(&Elem(user, u"PATH", c.dragged));
    TreeNode& variable = Var(user, c.targetVariable);
    // The target element is taken from the variable's children before the drop; -1 means the
    // variable node itself.
    TreeNode& target = c.targetElement < 0 ? variable : *variable.Children()[static_cast<std::size_t>(c.targetElement)];
    // The dragged text is captured first because the drop moves the focus.
    const std::u16string moved = user.GetElement(*user.GetFocusedNode());
    user.DropElement(user, target, c.lower);
    EXPECT_EQ(user.GetNodeAsText(Var(user, u"PATH")), c.path) << c.what;
    EXPECT_EQ(user.GetNodeAsText(Var(user, u"MOVE")), c.move) << c.what;
    const TreeNode* focused = user.GetFocusedNode();
    ASSERT_NE(focused, nullptr) << c.what;
    EXPECT_EQ(user.GetElement(*focused), moved) << c.what;
    // Focus follows the moved element, which is selected and shown under an expanded parent.
    EXPECT_TRUE(focused->IsSelected() && focused->Parent()->IsExpanded()) << c.what;
    // Each case is undone so the next one starts from the fixture's values; the dump checks the
    // whole tree.
    stack.Undo();
    EXPECT_EQ(Dump(user), u"MOVE=m1;m2|PATH=u1;u2;u3|WHOLE=w1;w2") << c.what;
  }
}

TEST_F(Drops, ElementBetweenScopesIsOneStep) {
  user.ActivateNode(&Elem(user, u"MOVE", 1));
  // Dropped low on system s1, so m2 lands after it.
  sys.DropElement(user, Elem(sys, u"PATH", 0), true);
  EXPECT_EQ(Dump(sys), u"PATH=s1;m2;s2|SYSRO=r1;r2");
  EXPECT_EQ(user.GetNodeAsText(Var(user, u"MOVE")), u"MOVE=m1");
  EXPECT_EQ(sys.GetFocusedNode(), &Elem(sys, u"PATH", 1));
  // The source tree loses its focus: its focused node has moved into the other tree.
  EXPECT_EQ(user.GetFocusedNode(), nullptr);
  EXPECT_EQ(stack.GetPos(), 2);
  stack.Undo();
  EXPECT_EQ(Dump(sys), u"PATH=s1;s2|SYSRO=r1;r2");
  EXPECT_EQ(user.GetNodeAsText(Var(user, u"MOVE")), u"MOVE=m1;m2");
}

}  // namespace
}  // namespace zelkora::testing
