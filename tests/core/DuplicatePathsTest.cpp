// Elements that name a directory already named: in the same variable, or in
// the same variable of the system scope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeFixture.h"

namespace zelkora::testing {
namespace {

// Fixture over the system tree `sys` and the user tree `user`; every test verifies both trees
// before it reads the marks.
class DuplicatePaths : public TwoTrees {
 protected:
  // The marks of each element of `name`: "-" none, "o2" own element 2,
  // "s1" system element 1, "s1o2" both.
  std::vector<std::u16string> Marks(const TETree& tree, std::u16string_view name) {
    std::vector<std::u16string> marks;
    for (const auto& element : Var(tree, name).Children()) {
      std::u16string mark;
      for (const std::u16string& warning : tree.GetNodeWarnings(*element)) {
        // Any warning that does not mention "system" counts as a repeat within the same variable.
        const char16_t kind = warning.find(u"system") != std::u16string::npos ? u's' : u'o';
        const std::size_t digit = warning.find_first_of(u"0123456789");
        // The number is the first run of digits in the warning, so "Also element 3 of this
        // variable" becomes "o3". Marks follow the order of the warnings: in "s1o1" the system
        // warning came first.
        mark += kind + warning.substr(digit, warning.find_first_not_of(u"0123456789", digit) - digit);
      }
      // The display flag must be set exactly when the element had at least one warning.
      EXPECT_EQ(tree.GetDisplay(*element).duplicateMark, !mark.empty());
      marks.push_back(mark.empty() ? u"-" : mark);
    }
    return marks;
  }

  // Runs each tree's Verify. Marks across scopes are read only after this, so both trees are
  // checked in one call.
  void Verify() {
    sys.Verify();
    user.Verify();
  }

  using Marks_ = std::vector<std::u16string>;
};

TEST_F(DuplicatePaths, SameDirectoryAfterExpansionTrailingBackslashAndCaseFolded) {
  sys.AddVariable(u"SystemRoot", u"C:\\Win", TRegDataType::rdString, false);
  // Elements, numbered from 1: C:\A, C:\Win\Bin after expansion, C:\B, then c:\b\. That last one
  // is C:\B with a trailing backslash and different case, so it gets "o3". The two empty elements
  // after it get no mark.
  sys.AddVariable(u"PATH", u"C:\\A;%SystemRoot%\\Bin;C:\\B;c:\\b\\;;", TRegDataType::rdExpandString, false);
  user.AddVariable(u"Path", u"c:\\a\\;C:\\WIN\\bin;C:\\C;%USERDIR%;C:\\c\\;C:\\B\\x", TRegDataType::rdExpandString,
                   false);
  user.AddVariable(u"USERDIR", u"C:\\b", TRegDataType::rdString, false);
  Verify();
  EXPECT_EQ(Marks(sys, u"PATH"), (Marks_{u"-", u"-", u"-", u"o3", u"-", u"-"}));  // empty elements are no directory
  EXPECT_EQ(Marks(user, u"Path"), (Marks_{u"s1", u"s2", u"-", u"s3", u"o3", u"-"}));
  EXPECT_EQ(user.GetNodeWarnings(Elem(user, u"Path", 0)),
            std::vector<std::u16string>{u"Also in the system variables, element 1"});
  EXPECT_EQ(user.GetNodeWarnings(Elem(user, u"Path", 4)),
            std::vector<std::u16string>{u"Also element 3 of this variable"});
}

TEST_F(DuplicatePaths, AnySplitVariableButNotThoseLeftWhole) {
  // The system's C:\M folds to C:\m, so its second element is marked "o1".
  sys.AddVariable(u"PSModulePath", u"C:\\m;C:\\M", TRegDataType::rdString, false);
  user.AddVariable(u"PSModulePath", u"C:\\m", TRegDataType::rdString, false);
  sys.AddVariable(u"WHOLE", u"C:\\w", TRegDataType::rdString, false);
  // After the exclusion below, WHOLE stays one element, so the two equal halves of its text are
  // never compared.
  user.AddVariable(u"WHOLE", u"C:\\w;C:\\w", TRegDataType::rdString, false);
  exclusions.Add(u"WHOLE", false, true);
  Verify();
  EXPECT_EQ(Marks(sys, u"PSModulePath"), (Marks_{u"-", u"o1"}));
  EXPECT_EQ(Marks(user, u"PSModulePath"), (Marks_{u"-"}));  // the user's value replaces the system's
  EXPECT_EQ(Marks(user, u"WHOLE"), (Marks_{u"-"}));
}

// Only where a program gets the system's value and then the user's is the
// user's copy of a system element a repeat; elsewhere it is the only copy.
TEST_F(DuplicatePaths, AcrossScopesOnlyWhereTheUserValueExtendsTheSystems) {
  // The names are matched without case, and only a whole name counts: PathX and LUA_PATH contain
  // "path" but are not marked.
  const struct {
    std::u16string_view name;
    bool extends;
  } cases[] = {{u"pATH", true},      {u"libpath", true}, {u"Os2LibPath", true},
               {u"PATHEXT", false}, {u"TEMP", false},     {u"FOO", false},    {u"PathX", false},
               {u"LUA_PATH", false}};
  for (const auto& c : cases) {
    sys.AddVariable(c.name, u"C:\\a;.EXE", TRegDataType::rdString, false);
    // The user's value puts C:\b first. C:\a is system element 1, and .exe folds to the system's
    // .EXE, which is element 2.
    user.AddVariable(c.name, u"C:\\b;C:\\a;.exe", TRegDataType::rdString, false);
  }
  Verify();
  for (const auto& c : cases) {
    const Marks_ expected = c.extends ? Marks_{u"-", u"s1", u"s2"} : Marks_{u"-", u"-", u"-"};
    EXPECT_EQ(Marks(user, c.name), expected) << ::testing::PrintToString(std::u16string(c.name));
  }
}

TEST_F(DuplicatePaths, MarksFollowEditsInEitherTree) {
  sys.AddVariable(u"PATH", u"C:\\x;C:\\y", TRegDataType::rdString, false);
  user.AddVariable(u"PATH", u"C:\\y;C:\\z", TRegDataType::rdString, false);
  Verify();
  EXPECT_EQ(Marks(user, u"PATH"), (Marks_{u"s2", u"-"}));
  // Moving the system's element 1 up makes the system value C:\y;C:\x.
  sys.ActivateNode(&Elem(sys, u"PATH", 1));
  sys.UndoableMoveUp();
  user.ActivateNode(&Elem(user, u"PATH", 1));
  user.SetElement(u"C:\\Y\\");
  Verify();
  EXPECT_EQ(Marks(user, u"PATH"), (Marks_{u"s1", u"s1o1"}));
  sys.ActivateNode(&Elem(sys, u"PATH", 0));
  // Deleting system C:\y leaves only the within-variable repeat, "o1".
  sys.DeleteSelectedNodes();
  Verify();
  EXPECT_EQ(Marks(user, u"PATH"), (Marks_{u"-", u"o1"}));
}

TEST_F(DuplicatePaths, CleanupRemovesDuplicatesWithinTheVariableOnly) {
  sys.AddVariable(u"PATH", u"C:\\x", TRegDataType::rdString, false);
  // c:\Y repeats C:\y. C:\x is also in the system scope, but cleanup keeps it.
  user.AddVariable(u"PATH", u"C:\\x;C:\\y;c:\\Y", TRegDataType::rdString, false);
  user.ActivateNode(&Var(user, u"PATH"));
  user.UndoableCleanupPaths();
  Verify();
  EXPECT_EQ(user.GetVariableValue(Var(user, u"PATH")), u"C:\\x;C:\\y");
  EXPECT_EQ(Marks(user, u"PATH"), (Marks_{u"s1", u"-"}));
}

}  // namespace
}  // namespace zelkora::testing
