// Shape, order, queries, display decisions and observer batching of one tree.
#include <gtest/gtest.h>

#include "core/ExactValues.h"
#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

using Queries = TwoTrees;

// Only a to z is folded: b sorts as B, before "_" (0x5F). If case were not folded, "b" (0x62)
// would sort after "_".
TEST_F(Queries, VariablesSortWithOnlyAToZFoldedAndElementsKeepTheirOrder) {
  user.AddVariable(u"b", u"z;a", TRegDataType::rdString, false);
  user.AddVariable(u"_x", u"", TRegDataType::rdString, false);
  user.AddVariable(u"A", u"c;;b;", TRegDataType::rdString, false);
  EXPECT_EQ(Dump(user), u"A=c;;b;|b=z;a|_x=");
  EXPECT_EQ(Elements(user, Var(user, u"A")), (std::vector<std::u16string>{u"c", u"", u"b", u""}));
  EXPECT_EQ(Var(user, u"_x").Children().size(), 1u);  // an empty value is one empty element
  // After adds, the focus is on the first variable.
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"A"));
}

TEST_F(Queries, ExclusionListDecidesSplittingAndResplitsOnChange) {
  user.AddVariable(u"LIST", u"a;b;c", TRegDataType::rdString, false);
  user.SetExpanded(Var(user, u"LIST"), true);
  user.ActivateNode(&Elem(user, u"LIST", 1));
  // The name is matched without case. An element's focus moves up to its variable, which keeps its
  // expansion.
  exclusions.Add(u"list", false, true);
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"LIST"));
  EXPECT_EQ(Elements(user, Var(user, u"LIST")), (std::vector<std::u16string>{u"a;b;c"}));
  EXPECT_TRUE(Var(user, u"LIST").IsExpanded());
  // Removal also matches without case and re-splits the value.
  exclusions.Remove(u"LIST");
  EXPECT_EQ(Elements(user, Var(user, u"LIST")), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(user.GetVariableValue(Var(user, u"LIST")), u"a;b;c");
}

// A change of the exclusion list re-splits every variable; no value may come
// out of that with an element more or a separator the user never typed.
TEST_F(Queries, ResplittingGivesEveryValueBackExactly) {
  const auto nameOf = [](std::size_t i) { return u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i)); };
  const std::vector<ExactValue>& values = ExactValues();
  for (std::size_t i = 0; i < values.size(); ++i) {
    user.AddVariable(nameOf(i), values[i].value, TRegDataType::rdExpandString, false);
  }
  // Excluding all of them and then including them again forces two re-splits of every value.
  for (std::size_t i = 0; i < values.size(); ++i) exclusions.Add(nameOf(i), false, true);
  for (std::size_t i = 0; i < values.size(); ++i) exclusions.Remove(nameOf(i));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TreeNode& variable = Var(user, nameOf(i));
    EXPECT_EQ(Elements(user, variable), values[i].elements) << ::testing::PrintToString(values[i].value);
    EXPECT_EQ(user.GetVariableValue(variable), values[i].value);
  }
}

// Lookups ignore case; a missing name returns an empty value.
TEST_F(Queries, NamesAreFoundIgnoringCaseAndListedForCompletion) {
  user.AddVariable(u"Path", u"C:\\x", TRegDataType::rdExpandString, false);
  user.AddVariable(u"PROMPT", u"$P", TRegDataType::rdString, false);
  user.AddVariable(u"TEMP", u"t", TRegDataType::rdString, true);
  EXPECT_TRUE(user.IsExist(u"PATH"));
  EXPECT_EQ(user.GetValueByName(u"path"), u"C:\\x");
  EXPECT_EQ(user.GetValueByName(u"nothing"), u"");
  user.ShowReadOnly(false);
  // Completion matches the name after the leading "%", wraps each match in percent signs, and
  // lists the names in tree order.
  EXPECT_EQ(user.GetVariablesStartedWith(u"%p"), (std::vector<std::u16string>{u"%Path%", u"%PROMPT%"}));
  // Completion also lists read-only variables that are hidden.
  EXPECT_EQ(user.GetVariablesStartedWith(u"").size(), 3u);  // hidden ones too
  EXPECT_EQ(user.GetVariablesStartedWith(u"%t").size(), 1u);
}

TEST_F(Queries, NameLookupsFollowRenamesUndoAndDeletes) {
  user.AddVariable(u"Alpha", u"1", TRegDataType::rdString, false);
  // Alpha and ALPHA sort as equal, and the lookup takes the first one in tree order.
  user.AddVariable(u"ALPHA", u"2", TRegDataType::rdString, true);  // a read-only twin
  EXPECT_EQ(user.GetValueByName(u"alpha"), u"1") << "the first in tree order";
  user.AcceptEdit(Var(user, u"Alpha"), u"Beta");
  // Once Alpha is renamed, the lookup falls to the read-only twin.
  EXPECT_EQ(user.GetValueByName(u"alpha"), u"2");
  EXPECT_EQ(user.GetValueByName(u"BETA"), u"1");
  // The tree's own undo also takes back the rename.
  user.undo();
  EXPECT_FALSE(user.IsExist(u"Beta"));
  EXPECT_EQ(user.GetValueByName(u"ALPHA"), u"1");
  user.ActivateNode(&Var(user, u"alpha"));
  user.DeleteSelectedNodes();
  EXPECT_EQ(user.GetValueByName(u"Alpha"), u"2");
}

// Find and type-ahead cover what the tree shows: a hidden node is never
// selected where nobody can see it.
TEST_F(Queries, HiddenReadOnlyVariablesAreSkippedForFocusAndFind) {
  user.AddVariable(u"APPDATA", u"C:\\a", TRegDataType::rdString, true);
  user.AddVariable(u"LOGONSERVER", u"\\\\DC", TRegDataType::rdString, true);
  user.AddVariable(u"Path", u"C:\\p;D:\\q", TRegDataType::rdString, false);
  user.AddVariable(u"ZLOGON", u"C:\\appdata", TRegDataType::rdString, false);
  user.ActivateNode(&Var(user, u"APPDATA"));
  // Hiding read-only variables moves the focus off APPDATA to the first visible node.
  user.ShowReadOnly(false);
  EXPECT_FALSE(Var(user, u"APPDATA").IsVisible());
  EXPECT_FALSE(Elem(user, u"APPDATA", 0).IsVisible());
  EXPECT_EQ(user.GetFirstVisible(), &Var(user, u"Path"));
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"Path"));

  // With true the search starts at the first node, so it never looks past hidden nodes for this
  // text.
  EXPECT_FALSE(user.FindText(u"logonserv", true));  // only hidden nodes hold it
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"Path"));
  // The text matches ZLOGON's element C:\appdata regardless of case.
  EXPECT_TRUE(user.FindText(u"appdata", true));  // the hidden variable is passed over
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"ZLOGON", 0));
  // Started from the top again, the ZLOGON variable name comes before its element.
  EXPECT_TRUE(user.FindText(u"logon", true));
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"ZLOGON"));
  EXPECT_EQ(user.FindTypeAhead(u"ap", user.GetFirstNode()), nullptr);
  EXPECT_EQ(user.FindTypeAhead(u"lo", user.GetFirstNode()), nullptr);

  user.ShowReadOnly(true);
  EXPECT_TRUE(Elem(user, u"APPDATA", 0).IsVisible());
  EXPECT_TRUE(user.FindText(u"logonserv", true));
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"LOGONSERVER"));
  EXPECT_EQ(user.FindTypeAhead(u"ap", user.GetFirstNode()), &Var(user, u"APPDATA"));
}

TEST_F(Queries, DocumentOrderAndFind) {
  user.AddVariable(u"A", u"x;path1", TRegDataType::rdString, false);
  user.AddVariable(u"PATH", u"y", TRegDataType::rdString, false);
  user.AddVariable(u"Z", u"", TRegDataType::rdString, false);
  std::vector<std::u16string> walk;
  // Document order is each variable followed by its elements.
  for (TreeNode* node = user.GetFirstNode(); node != nullptr; node = user.GetNextNode(*node)) {
    walk.push_back(node->IsVariable() ? user.GetVariableName(*node) : user.GetElement(*node));
  }
  EXPECT_EQ(walk, (std::vector<std::u16string>{u"A", u"x", u"path1", u"PATH", u"y", u"Z", u""}));

  EXPECT_TRUE(user.FindText(u"PATH", true));
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"A", 1));
  EXPECT_TRUE(Var(user, u"A").IsExpanded());  // a found element can be shown
  // With false the search starts after the focused node and does not wrap: the next call finds
  // nothing and keeps the focus.
  EXPECT_TRUE(user.FindText(u"PATH", false));
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"PATH"));
  EXPECT_FALSE(user.FindText(u"PATH", false));
  EXPECT_EQ(user.GetFocusedNode(), &Var(user, u"PATH"));
  EXPECT_FALSE(user.FindText(u"A=x", true));  // the display text is not searched
  user.ActivateNode(&Elem(user, u"A", 0));
  EXPECT_TRUE(user.FindText(u"path", false));  // the next element first
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"A", 1));

  // Type-ahead matches the start of element text in document order, counting the start node
  // itself, so path1 comes before the PATH variable.
  EXPECT_EQ(user.FindTypeAhead(u"pa", user.GetFirstNode()), &Elem(user, u"A", 1));
  EXPECT_EQ(user.FindTypeAhead(u"pa", &Elem(user, u"A", 1)), &Elem(user, u"A", 1));
  EXPECT_EQ(user.FindTypeAhead(u"pat", &Elem(user, u"PATH", 0)), &Elem(user, u"A", 1));  // wraps
  EXPECT_EQ(user.FindTypeAhead(u"q", nullptr), nullptr);
}

TEST_F(Queries, FindNextWithoutFocusStartsAtTheTop) {
  // With no variables there is nothing to find.
  EXPECT_FALSE(user.FindText(u"x", false));
  user.AddVariable(u"X", u"", TRegDataType::rdString, false);
  user.ActivateNode(nullptr);
  EXPECT_TRUE(user.FindText(u"x", false));
}

TEST_F(Queries, DisplayDecisions) {
  // EXCL gets the exclusion mark, bold text and red colour.
  exclusions.Add(u"EXCL", true, true);
  user.AddVariable(u"PLAIN", u"a", TRegDataType::rdString, false);
  user.AddVariable(u"EXP", u"b", TRegDataType::rdExpandString, false);
  user.AddVariable(u"RO", u"c", TRegDataType::rdString, true);
  // 2048 characters get the error mark, while 2047 in EDGE do not.
  user.AddVariable(u"LONG", std::u16string(2048, u'x'), TRegDataType::rdString, false);
  user.AddVariable(u"EDGE", std::u16string(2047, u'x'), TRegDataType::rdString, false);
  user.AddVariable(u"EXCL", u"C:\\missing", TRegDataType::rdString, false);
  fileSystem.AddDirectory(u"C:\\");
  user.Verify();

  struct Case {
    const TreeNode* node;
    int image;
    bool errorMark, exclusionMark, bold;
    TextColour colour;
  };
  user.ActivateNode(&Var(user, u"PLAIN"));
  // Images: 0 for a string variable, 1 for an expand variable, 2 for a read-only one, and -1 for
  // any element.
  const Case cases[] = {
      {&Var(user, u"PLAIN"), 0, false, false, false, TextColour::Normal},
      {&Var(user, u"EXP"), 1, false, false, false, TextColour::Normal},
      {&Var(user, u"RO"), 2, false, false, false, TextColour::Grey},
      {&Elem(user, u"RO", 0), -1, false, false, false, TextColour::Grey},
      {&Var(user, u"LONG"), 0, true, false, false, TextColour::Normal},
      {&Var(user, u"EDGE"), 0, false, false, false, TextColour::Normal},
      {&Var(user, u"EXCL"), 0, true, true, true, TextColour::Red},
      {&Elem(user, u"EXCL", 0), -1, false, false, true, TextColour::Red},
  };
  for (const Case& c : cases) {
    const NodeDisplay display = user.GetDisplay(*c.node);
    // The trace shows up to the first 12 characters of the display text, narrowed to char.
    SCOPED_TRACE(std::string(display.text.begin(), display.text.begin() + std::min<std::size_t>(12, display.text.size())));
    EXPECT_EQ(display.image, c.image);
    EXPECT_EQ(display.errorMark, c.errorMark);
    EXPECT_EQ(display.exclusionMark, c.exclusionMark);
    EXPECT_EQ(display.bold, c.bold);
    EXPECT_EQ(display.colour, c.colour);
  }
  EXPECT_EQ(user.GetDisplay(Var(user, u"PLAIN")).text, u"PLAIN=a");
  user.ActivateNode(&Elem(user, u"EXCL", 0));
  // When selected, the element drops the red but keeps the bold.
  EXPECT_EQ(user.GetDisplay(Elem(user, u"EXCL", 0)).colour, TextColour::Normal);  // selected
  EXPECT_TRUE(user.GetDisplay(Elem(user, u"EXCL", 0)).bold);
}

TEST_F(Queries, ObserverHearsOncePerBatch) {
  CountingObserver observer;
  user.SetObserver(&observer);
  user.AddVariable(u"A", u"1;2;3;4", TRegDataType::rdString, false);
  // Adding one variable with four elements is one batch: one structure change and one focus
  // change.
  EXPECT_EQ(observer.structureChanges, 1);
  EXPECT_EQ(observer.focusChanges, 1);
  // Assigning an empty value resets the counters between batches.
  observer = {};
  fileSystem.AddDirectory(u"C:\\");
  user.AddVariable(u"P", u"C:\\gone", TRegDataType::rdString, false);
  observer = {};
  user.Verify();
  // C:\gone is missing from the fake file system.
  EXPECT_EQ(observer.nodeChanges, 2);  // element and variable flag
  observer = {};
  user.Verify();
  EXPECT_EQ(observer.nodeChanges, 0);  // nothing changed, nothing repainted
  user.SetObserver(nullptr);
}

}  // namespace
}  // namespace zelkora::testing
