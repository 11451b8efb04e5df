// What a view shows follows the model: a view repaints only the rows the
// tree names in its notifications, so after every change each variable's
// row must have been named whenever its text or its marks changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

// Keeps what a view last painted for each row, and paints a row again only
// when the tree says so.
class PaintedRows : public ITreeObserver {
 public:
  // Copies a row's display only when the tree names that node, so any row the tree forgets to name
  // keeps its old paint and fails the checks.
  explicit PaintedRows(const TETree& tree) : tree_(tree) {}

  void NodeChanged(const TreeNode& node) override { rows_[&node] = tree_.GetDisplay(node); }
  // A structure change repaints every variable and element from scratch, as a view rebuilding its
  // rows would.
  void StructureChanged() override {
    rows_.clear();
    for (const auto& variable : tree_.Variables()) {
      rows_[variable.get()] = tree_.GetDisplay(*variable);
      for (const auto& element : variable->Children()) rows_[element.get()] = tree_.GetDisplay(*element);
    }
  }
  void FocusChanged() override {}
  void StartEdit(const TreeNode&) override {}
  void FinishEdit() override {}

  // at() throws for a node that was never painted, so a row the tree added without a structure
  // notice fails the test loudly.
  const NodeDisplay& Row(const TreeNode& node) const { return rows_.at(&node); }

 private:
  const TETree& tree_;
  // Rows are keyed by node address and rely on nodes keeping their addresses between notices.
  std::unordered_map<const TreeNode*, NodeDisplay> rows_;
};

class Rows : public TwoTrees {
 protected:
  // LONG sits exactly at the length limit, so one more step past it must bring its mark. The short
  // and long spellings make the path conversions have something to do. Verify runs before the
  // first paint, so the painted marks start out validated.
  Rows() {
    sys.AddVariable(u"ROOT", u"C:\\Windows", TRegDataType::rdString, false);
    user.AddVariable(u"DEMO", u"old;C:\\Program Files", TRegDataType::rdExpandString, false);
    user.AddVariable(u"LONG", std::u16string(TETree::kMaxValueLength, u'x'), TRegDataType::rdString, false);
    fileSystem.AddDirectory(u"C:\\Windows");
    fileSystem.SetShortPath(u"C:\\Program Files", u"C:\\PROGRA~1");
    fileSystem.SetLongPath(u"C:\\PROGRA~1", u"C:\\Program Files");
    user.Verify();
    painted.StructureChanged();  // the view's first paint
    user.SetObserver(&painted);
  }
  // Detaching in the body runs before painted, a member of this class, is destroyed, so the tree
  // never holds a pointer to a destroyed observer.
  ~Rows() override { user.SetObserver(nullptr); }

  PaintedRows painted{user};
};

TEST_F(Rows, EveryChangeToAnElementRepaintsItsVariablesRowAndMarks) {
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  // Each step is followed by a check of every variable's painted text, error mark and image
  // against what the model gives now.
  const Step steps[] = {
      {"edit in place and Return", [&] { user.AcceptEdit(Elem(user, u"DEMO", 0), u"new"); }},
      {"Add value, then its edit",
       [&] {
         user.ActivateNode(&Var(user, u"DEMO"));
         user.UndoableAddEmptyElement();
         user.AcceptEdit(*user.GetFocusedNode(), u"added");
       }},
      {"Insert directory path (F7)",
       [&] {
         user.ActivateNode(&Elem(user, u"DEMO", 0));
         user.SetElement(u"C:\\Windows");
       }},
      {"a pasted element", [&] { user.UndoableAddElement(u"pasted"); }},
      {"a pasted value",
       [&] { user.UndoableReplaceVariable(u"demo", u"%ROOT%;C:\\Program Files", TRegDataType::rdExpandString); }},
      {"Inline substitutions",
       [&] {
         user.ActivateNode(&Elem(user, u"DEMO", 0));
         user.UndoableInline();
       }},
      {"long path to short",
       [&] {
         user.ActivateNode(&Elem(user, u"DEMO", 1));
         user.UndoableLong2Short();
       }},
      {"short path to long", [&] { user.UndoableShort2Long(); }},
      {"Move up", [&] { user.UndoableMoveUp(); }},
      {"Change variable type", [&] { user.UndoableChangeType(); }},
      {"Undo", [&] { stack.Undo(); }},
      {"a missing path found by validation",
       [&] {
         user.AcceptEdit(Elem(user, u"DEMO", 0), u"C:\\missing");
         // Marks found by Verify alone must also be named to the view, not only edits.
         user.Verify();
       }},
      {"a value grown past the length limit",
       [&] { user.AcceptEdit(Elem(user, u"LONG", 0), std::u16string(TETree::kMaxValueLength + 2, u'x')); }},
  };
  for (const Step& step : steps) {
    step.run();
    for (const auto& variable : user.Variables()) {
      const std::u16string& name = user.GetVariableName(*variable);
      const NodeDisplay& row = painted.Row(*variable);
      EXPECT_EQ(row.text, name + u"=" + user.GetVariableValue(*variable)) << step.what;
      EXPECT_EQ(row.errorMark, user.GetDisplay(*variable).errorMark) << step.what << ", " << std::string(name.begin(), name.end());
      EXPECT_EQ(row.image, user.GetImage(*variable)) << step.what;
    }
  }
  EXPECT_TRUE(painted.Row(Var(user, u"LONG")).errorMark) << "the length mark shows before any click";
  EXPECT_TRUE(painted.Row(Var(user, u"DEMO")).errorMark) << "so does the mark of a missing path";
}

// Both ways of collapsing must move a focus on a now hidden element to its variable and select it
// there.
TEST_F(Rows, CollapsingMovesTheFocusFromAHiddenElementToItsVariable) {
  struct Case {
    const char* what;
    std::function<void()> collapse;
  };
  const Case cases[] = {
      {"Collapse All", [&] { user.FullCollapse(); }},
      {"the variable's own button", [&] { user.SetExpanded(Var(user, u"DEMO"), false); }},
  };
  for (const Case& c : cases) {
    user.ActivateNode(&Elem(user, u"DEMO", 1));
    ASSERT_TRUE(Var(user, u"DEMO").IsExpanded());
    c.collapse();
    EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"DEMO")) << c.what;
    EXPECT_TRUE(Var(user, u"DEMO").IsSelected()) << c.what;
    EXPECT_FALSE(Elem(user, u"DEMO", 1).IsSelected()) << c.what;
  }
  // A collapse elsewhere leaves a visible focus alone.
  user.ActivateNode(&Elem(user, u"DEMO", 0));
  // Only LONG collapses, and DEMO's element stays visible, so the focus stays on it.
  user.SetExpanded(Var(user, u"LONG"), false);
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"DEMO", 0));
  user.DeleteSelectedNodes();
  user.FullCollapse();
  // Collapse All moved the focus to DEMO's row, so this delete removes the whole variable.
  user.DeleteSelectedNodes();
  EXPECT_FALSE(user.IsExist(u"DEMO")) << "Delete after Collapse All removes the visible variable";
  EXPECT_TRUE(user.IsExist(u"LONG"));
}

}  // namespace
}  // namespace zelkora::testing
