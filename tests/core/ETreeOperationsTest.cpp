// Undoable operations, the in-place editor's hooks and the undo stack over
// both trees.
#include <gtest/gtest.h>

#include <utility>

#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

// Fixture with an observer that counts the tree's calls; RO is read-only.
class Editing : public TwoTrees {
 protected:
  Editing() {
    sys.AddVariable(u"SYSVAR", u"s1;s2", TRegDataType::rdString, false);
    user.AddVariable(u"Path", u"C:\\a;C:\\b", TRegDataType::rdExpandString, false);
    user.AddVariable(u"OTHER", u"o", TRegDataType::rdString, false);
    user.AddVariable(u"RO", u"r", TRegDataType::rdString, true);
    user.SetObserver(&observer);
  }
  // Members of a derived class are destroyed before its base, so `observer` dies before the base's
  // trees; unhooking it first keeps the tree from calling a dead object.
  ~Editing() override { user.SetObserver(nullptr); }

  CountingObserver observer;
};

TEST_F(Editing, AddVariableThenUndoAndRedo) {
  user.ActivateNode(&Elem(user, u"Path", 1));
  const std::u16string before = Dump(user);
  // Adding a variable moves focus to it; undo must restore the earlier focus.
  user.UndoableAddVariable(u"NEW", u"x;y", TRegDataType::rdString, false);
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"NEW"));
  const std::u16string after = Dump(user);

  stack.Undo();
  EXPECT_EQ(Dump(user), before);
  EXPECT_EQ(Dump(sys), u"SYSVAR=s1;s2");
  // Undo puts back both the focus and the selection that the step started from.
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"Path", 1));
  EXPECT_TRUE(Elem(user, u"Path", 1).IsSelected());
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_TRUE(stack.IsRedoable());

  stack.Redo();
  // Only one step can be redone; the second Redo has no effect.
  stack.Redo();
  EXPECT_EQ(Dump(user), after);
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"NEW"));
  EXPECT_FALSE(stack.IsRedoable());

  stack.Undo();
  user.ActivateNode(&Var(user, u"OTHER"));
  // Changing the type turns OTHER from string into expand.
  user.UndoableChangeType();
  EXPECT_FALSE(stack.IsRedoable());  // a new step discards redo
  EXPECT_EQ(user.GetVariableType(Var(user, u"OTHER")), TRegDataType::rdExpandString);
}

TEST_F(Editing, StepsAdvanceByTwoAndUndoRestoresBothTrees) {
  sys.ActivateNode(&Elem(sys, u"SYSVAR", 0));
  // The add on element s1 inserts right after it, giving s1;first;s2.
  sys.UndoableAddElement(u"first");
  sys.ActivateNode(&Var(sys, u"SYSVAR"));
  // Cleanup finds nothing to remove here, but it still records a step, bringing the position to 4.
  sys.UndoableCleanupPaths();
  EXPECT_EQ(stack.GetPos(), 4);
  stack.Undo();
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_EQ(Dump(sys), u"SYSVAR=s1;first;s2");
  stack.Undo();
  stack.Undo();  // nothing left: no effect
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_EQ(Dump(sys), u"SYSVAR=s1;s2");
}

TEST_F(Editing, ElementOperations) {
  TreeNode& path = Var(user, u"Path");
  user.ActivateNode(&path);
  user.UndoableAddElement(u"first");  // on a variable: first element
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"first", u"C:\\a", u"C:\\b"}));
  // The focus is on "first", the element just added, so "second" goes after it and takes the
  // focus.
  user.UndoableAddElement(u"second");  // on an element: right after it
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"first", u"second", u"C:\\a", u"C:\\b"}));
  EXPECT_EQ(user.GetFocusedNode(), path.Children()[1].get());
  // The focused element moves and the focus follows it.
  user.UndoableMoveUp();
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"second", u"first", u"C:\\a", u"C:\\b"}));
  EXPECT_EQ(user.GetElement(*user.GetFocusedNode()), u"second");
  user.ActivateNode(path.Children()[2].get());
  // C:\a at index 2 trades places with C:\b, and the focus follows it to index 3, which SetElement
  // then edits.
  user.UndoableMoveDown();
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"second", u"first", u"C:\\b", u"C:\\a"}));
  user.SetElement(u"C:\\z");
  EXPECT_EQ(user.GetElement(*path.Children()[3]), u"C:\\z");
  EXPECT_GE(observer.finishEdits, 4);  // every one of them closed an open edit first

  user.ActivateNode(&path);
  // The replace renames to "path" and sets the value. Cleanup then drops c:\a, a case-folded
  // repeat of C:\A, and the empty element.
  user.UndoableReplaceVariable(u"path", u"C:\\A;c:\\a;;D:\\", TRegDataType::rdExpandString);
  EXPECT_EQ(user.GetVariableType(path), TRegDataType::rdExpandString);
  user.UndoableCleanupPaths();
  EXPECT_EQ(user.GetVariableValue(path), u"C:\\A;D:\\");
}

TEST_F(Editing, DeleteActivatesTheNextVisibleNeighbour) {
  TreeNode& path = Var(user, u"Path");
  user.ActivateNode(path.Children()[0].get());
  // Deleting the first element focuses the next sibling.
  user.DeleteSelectedNodes();
  EXPECT_EQ(user.GetFocusedNode(), path.Children()[0].get());  // next sibling, C:\b
  user.DeleteSelectedNodes();
  EXPECT_EQ(user.GetFocusedNode(), &path);  // no sibling left: the variable
  EXPECT_EQ(user.GetVariableValue(path), u"");
  // From here on RO is hidden and can no longer take the focus.
  user.ShowReadOnly(false);
  user.ActivateNode(&Var(user, u"OTHER"));
  user.DeleteSelectedNodes();  // RO behind it is hidden: the previous one
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"Path"));
  // Path has no visible neighbour left on either side.
  user.DeleteSelectedNodes();
  EXPECT_EQ(user.GetFocusedNode(), nullptr);  // only a hidden one is left
  EXPECT_EQ(Dump(user), u"RO=r");
}

TEST_F(Editing, InlineAndPathFormsWorkOnTheFocusedNode) {
  sys.AddVariable(u"ROOT", u"C:\\Windows", TRegDataType::rdString, false);
  // The first element names LOOP itself; ROOT is found in the system tree.
  user.AddVariable(u"LOOP", u"%LOOP%x;%ROOT%", TRegDataType::rdExpandString, false);
  user.ActivateNode(&Var(user, u"LOOP"));
  user.UndoableInline();
  // A looping element keeps its text; the other one takes its expansion.
  EXPECT_EQ(Elements(user, Var(user, u"LOOP")), (std::vector<std::u16string>{u"%LOOP%x", u"C:\\Windows"}));

  fileSystem.SetShortPath(u"C:\\Program Files", u"C:\\PROGRA~1");
  fileSystem.SetLongPath(u"C:\\PROGRA~1", u"C:\\Program Files");
  user.AddVariable(u"PF", u"C:\\Program Files;%ROOT%", TRegDataType::rdExpandString, false);
  user.ActivateNode(&Elem(user, u"PF", 0));
  // Only the focused element is converted; %ROOT% is left as it is.
  user.UndoableLong2Short();
  EXPECT_EQ(user.GetVariableValue(Var(user, u"PF")), u"C:\\PROGRA~1;%ROOT%");
  user.ActivateNode(&Var(user, u"PF"));
  // On the variable, every element is offered for conversion.
  user.UndoableShort2Long();
  EXPECT_EQ(user.GetVariableValue(Var(user, u"PF")), u"C:\\Program Files;%ROOT%");
  EXPECT_EQ(fileSystem.UnguardedProbes(), 0);
}

TEST_F(Editing, AConversionAnsweredLateTouchesOnlyTheElementsLeftAsTheyWere) {
  fileSystem.SetShortPath(u"C:\\Program Files", u"C:\\PROGRA~1");
  fileSystem.SetShortPath(u"C:\\Long Name", u"C:\\LONGNA~1");
  fileSystem.SetShortPath(u"C:\\Gone Soon", u"C:\\GONESO~1");
  user.AddVariable(u"PF", u"C:\\Program Files;C:\\Long Name;C:\\Gone Soon", TRegDataType::rdExpandString, false);
  user.ActivateNode(&Var(user, u"PF"));
  // Takes each element with its text at this moment; the file system is asked separately through
  // ConvertPaths on those texts.
  const PathConversion conversion = user.BeginPathConversion(PathForm::Short);
  ASSERT_EQ(conversion.elements.size(), 3u);
  std::vector<std::u16string> texts;
  for (const auto& element : conversion.elements) texts.push_back(element.second);

  // Edited while the file system was being asked: one element changed, one deleted.
  user.ActivateNode(&Elem(user, u"PF", 1));
  user.SetElement(u"C:\\Edited");
  user.ActivateNode(&Elem(user, u"PF", 2));
  user.DeleteSelectedNodes();

  // Only element 0 still has the text it had when taken, so only it is converted. The edited
  // element stays as typed, and the deleted one is skipped.
  EXPECT_TRUE(user.FinishPathConversion(conversion, ConvertPaths(fileSystem, texts, PathForm::Short)));
  EXPECT_EQ(user.GetVariableValue(Var(user, u"PF")), u"C:\\PROGRA~1;C:\\Edited");
  // Nothing left to convert: no step.
  EXPECT_FALSE(user.FinishPathConversion(conversion, ConvertPaths(fileSystem, texts, PathForm::Short)));
}

TEST_F(Editing, RenameRules) {
  TreeNode& path = Var(user, u"Path");
  struct Case {
    std::u16string_view newName;
    // Steps are counted in whole steps; the stack position moves by 2 for each.
    std::u16string_view message;  // empty: accepted or silently ignored
    std::u16string_view nameAfter;
    int steps;
  };
  const Case cases[] = {
      {u"", u"Variable name can't be empty", u"Path", 0},
      {u"Path", u"", u"Path", 0},
      {u"other", u"Variable 'other' already exists", u"Path", 0},
      {u"RO", u"Variable 'RO' already exists", u"Path", 0},  // read-only ones count
      {u"PATH", u"", u"PATH", 1},
      {u"Path2", u"", u"Path2", 1},
  };
  for (const Case& c : cases) {
    prompts.shown.clear();
    const std::int32_t pos = stack.GetPos();
    user.AcceptEdit(path, c.newName);
    EXPECT_EQ(user.GetVariableName(path), c.nameAfter);
    EXPECT_EQ(stack.GetPos() - pos, 2 * c.steps);
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.shown.empty());
    } else {
      EXPECT_EQ(prompts.shown, std::vector<std::u16string>{std::u16string(c.message)});
    }
  }
  EXPECT_EQ(user.GetEditText(path), u"Path2");
  // An accepted edit leaves the tree flagged as edited.
  EXPECT_TRUE(user.GetIsOnEdited());
}

TEST_F(Editing, RenameResplitsUnderTheNewNameAndSorts) {
  exclusions.Add(u"KEEP", false, true);
  TreeNode& path = Var(user, u"Path");
  user.AcceptEdit(path, u"KEEP");
  // Under an excluded name the value is re-split into a single element.
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"C:\\a;C:\\b"}));
  EXPECT_EQ(user.Variables().front().get(), &path);  // KEEP sorts before OTHER
}

TEST_F(Editing, TypedSeparatorsSplitIntoNewElementsWhereTheEditedOneStood) {
  TreeNode& path = Var(user, u"Path");
  // Each separator outside quotes starts a new element in the edited one's place; the quoted part
  // keeps both its semicolon and its quotes.
  user.AcceptEdit(*path.Children()[0], u"C:\\x;C:\\y;\"C:\\q;r\"");
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"C:\\x", u"C:\\y", u"\"C:\\q;r\"", u"C:\\b"}));
  exclusions.Add(u"OTHER", false, true);
  // In the excluded OTHER, the semicolons are kept inside its single element.
  user.AcceptEdit(Elem(user, u"OTHER", 0), u"C:\\a;C:\\b");
  EXPECT_EQ(Elements(user, Var(user, u"OTHER")), (std::vector<std::u16string>{u"C:\\a;C:\\b"}));
  // Two accepted edits, two steps.
  EXPECT_EQ(stack.GetPos(), 4);
  user.AcceptEdit(Elem(user, u"OTHER", 0), u"C:\\a;C:\\b");  // unchanged: no step
  EXPECT_EQ(stack.GetPos(), 4);
  EXPECT_FALSE(user.CanEdit(Elem(user, u"RO", 0)));
  EXPECT_TRUE(user.CanEdit(path));
}

TEST_F(Editing, EscapeInTheEditOfAnAddedNodeTakesTheAddBack) {
  const std::u16string before = Dump(user);
  user.ActivateNode(&Var(user, u"Path"));
  // The add opens an edit on the new element and does not yet count as an accepted edit.
  user.UndoableAddEmptyElement();
  EXPECT_EQ(observer.editStarted, &Elem(user, u"Path", 0));
  EXPECT_FALSE(user.GetIsOnEdited());
  // Escape in the edit of the node just added removes the node and its step.
  user.CancelEdit(true);
  EXPECT_EQ(Dump(user), before);
  EXPECT_EQ(stack.GetPos(), 0);

  // Accepting the added node's edit records nothing more: one step in all.
  user.UndoableAddEmptyVariable(u"NEWVAR", TRegDataType::rdExpandString, false);
  EXPECT_EQ(observer.editStarted, &Elem(user, u"NEWVAR", 0));
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"NEWVAR", 0));
  // Accepting the edit of the newly added node merges into the add's step.
  user.AcceptEdit(Elem(user, u"NEWVAR", 0), u"C:\\v");
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_TRUE(user.GetIsOnEdited());

  // Escape in the edit of an existing node undoes nothing.
  user.CancelEdit(true);
  EXPECT_EQ(user.GetValueByName(u"NEWVAR"), u"C:\\v");
  stack.Undo();
  // That single step held both the variable and its text.
  EXPECT_FALSE(user.IsExist(u"NEWVAR"));
}

// A view with an open editor: the tree's FinishEditing makes it hand its
// text over before the operation goes on.
class OpenEditor : public CountingObserver {
 public:
  // Observer that keeps one pending edit and accepts it when the tree asks to finish editing.
  explicit OpenEditor(TETree& tree) : tree_(tree) {}
  void Open(TreeNode& node, std::u16string text) {
    node_ = &node;
    text_ = std::move(text);
  }
  void FinishEdit() override {
    if (node_ == nullptr) return;
    // node_ is cleared before AcceptEdit, so a FinishEdit called again while accepting returns at
    // once.
    TreeNode& node = *std::exchange(node_, nullptr);
    tree_.AcceptEdit(node, text_);
  }

 private:
  TETree& tree_;
  TreeNode* node_ = nullptr;
  std::u16string text_;
};

TEST_F(Editing, AnOpenEditIsAcceptedAsItsOwnStepBeforeTheCommand) {
  OpenEditor editor(user);
  user.SetObserver(&editor);
  TreeNode& path = Var(user, u"Path");
  user.ActivateNode(path.Children()[0].get());
  editor.Open(*path.Children()[0], u"C:\\x;C:\\y");
  // The add first makes the tree finish the open edit, which splits element 0 into C:\x and C:\y.
  // The new element then goes after C:\x.
  user.UndoableAddElement(u"new");
  EXPECT_EQ(Elements(user, path), (std::vector<std::u16string>{u"C:\\x", u"new", u"C:\\y", u"C:\\b"}));
  // The accepted edit and the add are two separate steps.
  EXPECT_EQ(stack.GetPos(), 4);
  stack.Undo();
  EXPECT_EQ(user.GetVariableValue(Var(user, u"Path")), u"C:\\x;C:\\y;C:\\b");
  // Restores the fixture's observer before `editor`, a local, is destroyed.
  user.SetObserver(&observer);
}

}  // namespace
}  // namespace zelkora::testing
