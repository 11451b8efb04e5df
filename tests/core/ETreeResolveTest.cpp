// Expansion of references and validation of paths.
#include <gtest/gtest.h>

#include "core/TreeFixture.h"

namespace zelkora::testing {
namespace {

class Resolve : public TwoTrees {
 protected:
  Resolve() {
    sys.AddVariable(u"SystemRoot", u"C:\\Windows", TRegDataType::rdString, false);
    sys.AddVariable(u"SHARED", u"system", TRegDataType::rdString, false);
    sys.AddVariable(u"HOMEPATH", u"\\nowhere", TRegDataType::rdString, false);
    user.AddVariable(u"SHARED", u"user", TRegDataType::rdString, false);
    user.AddVariable(u"PATH", u"p1", TRegDataType::rdString, false);
    user.AddVariable(u"SELF", u"%SELF%", TRegDataType::rdExpandString, false);
    user.AddVariable(u"GROW", u"x%GROW%", TRegDataType::rdExpandString, false);
    user.AddVariable(u"CHAIN", u"%SHARED%-%systemroot%", TRegDataType::rdString, false);
  }

  std::u16string Expand(TETree& tree, std::u16string_view value) {
    TNode& variable = tree.AddVariable(u"~probe", value, TRegDataType::rdExpandString, false);
    std::u16string result = tree.GetVariableValueEx(variable);
    tree.ActivateNode(&variable);
    tree.DeleteSelectedNodes();
    return result;
  }
};

TEST_F(Resolve, ReferencesExpandAgainstOwnTreeThenResolvingTree) {
  struct Case {
    TETree* tree;
    std::u16string_view value;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {&user, u"%SystemRoot%\\System32", u"C:\\Windows\\System32"},
      {&sys, u"%SystemRoot%\\System32", u"C:\\Windows\\System32"},
      {&user, u"%SHARED%", u"user"},
      {&sys, u"%SHARED%", u"system"},
      {&user, u"%Path%", u"p1"},
      {&user, u"%NoSuchVar%\\bin", u"%NoSuchVar%\\bin"},
      {&user, u"abc%def", u"abc%def"},
      {&user, u"%%", u"%%"},
      {&user, u"%SELF%", u"%SELF%"},
      // A substituted raw value is expanded by the next pass, here from the
      // user tree first.
      {&user, u"%CHAIN%", u"user-C:\\Windows"},
      {&user, u"%GROW%", u"Infinite loop detected"},
      {&sys, u"%PATH%", u"%PATH%"},  // the system tree has no resolving tree
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(*c.tree, c.value), c.expected) << std::string(c.value.begin(), c.value.end());
}

TEST_F(Resolve, PlainStringsAreNotExpandedAndLoopsReportInElementsToo) {
  EXPECT_EQ(user.GetVariableValueEx(Var(user, u"CHAIN")), u"%SHARED%-%systemroot%");
  EXPECT_EQ(user.GetElementEx(Elem(user, u"GROW", 0)), u"Infinite loop detected");
  EXPECT_EQ(user.GetElementEx(Elem(user, u"CHAIN", 0)), u"%SHARED%-%systemroot%");
}

TEST_F(Resolve, ValidationMarksMissingLocalPathsOnly) {
  fileSystem.AddDirectory(u"C:\\Windows\\System32");
  fileSystem.AddFile(u"C:\\Windows\\notepad.exe");
  fileSystem.AddDirectory(u"C:\\Users\\someone");
  struct Case {
    std::u16string_view element;
    bool wrong;
  };
  const Case cases[] = {
      {u"C:\\Windows\\System32", false},
      {u"c:\\windows\\system32\\", false},
      {u"C:\\Windows\\notepad.exe", false},
      {u"C:\\Windows\\*.exe", false},
      {u"C:\\Windows\\*.dll", true},
      {u"C:\\Missing\\Dir", true},
      {u"\"C:\\Program Files\\App\"", false},
      {u"\\\\server\\share\\x", false},
      {u"%NoSuchVar%\\bin", false},
      {u"%SystemRoot%\\System32", false},
      {u"%SystemRoot%\\Nothing", true},
      {u"relative\\dir", false},
      {u"C:\\Windows\\System32 ", true},  // probed untrimmed
  };
  for (const Case& c : cases) {
    TNode& variable = user.AddVariable(u"V", c.element, TRegDataType::rdExpandString, false);
    user.Verify();
    EXPECT_EQ(!user.IsValid(*variable.Children()[0]), c.wrong) << std::string(c.element.begin(), c.element.end());
    EXPECT_EQ(!user.IsValid(variable), c.wrong);
    user.ActivateNode(&variable);
    user.DeleteSelectedNodes();
  }
  EXPECT_EQ(fileSystem.UnguardedProbes(), 0);
  EXPECT_EQ(fileSystem.Enters(), fileSystem.Leaves());
}

TEST_F(Resolve, ExpandedSeparatorsAreProbedPieceByPieceUntilTheFirstWrongOne) {
  fileSystem.AddDirectory(u"C:\\good");
  sys.AddVariable(u"TWO", u"C:\\bad;C:\\good", TRegDataType::rdString, false);
  user.AddVariable(u"REF", u"%TWO%;C:\\good", TRegDataType::rdExpandString, false);
  fileSystem.ResetCounts();
  user.Verify();
  EXPECT_FALSE(user.IsValid(Elem(user, u"REF", 0)));
  EXPECT_TRUE(user.IsValid(Elem(user, u"REF", 1)));
  EXPECT_FALSE(user.IsValid(Var(user, u"REF")));
  // C:\bad (directory test, then search) decides; C:\good behind it is
  // not probed; the second element costs one directory test.
  EXPECT_EQ(fileSystem.Probes(), 3);
  exclusions.Add(u"REF", false, true);  // unsplit: the whole text is one piece
  user.Verify();
  EXPECT_FALSE(user.IsValid(Elem(user, u"REF", 0)));
  exclusions.Remove(u"REF");
  exclusions.Add(u"REF", true, false);  // unchecked: every flag clears
  user.Verify();
  EXPECT_TRUE(user.IsValid(Elem(user, u"REF", 0)));
  EXPECT_TRUE(user.IsValid(Var(user, u"REF")));
}

TEST_F(Resolve, AFailingProbeCountsAsAnUnreachablePath) {
  user.AddVariable(u"P", u"C:\\x;plain", TRegDataType::rdString, false);
  fileSystem.FailProbes(true);
  user.Verify();
  EXPECT_FALSE(user.IsValid(Elem(user, u"P", 0)));
  EXPECT_TRUE(user.IsValid(Elem(user, u"P", 1)));
  EXPECT_EQ(fileSystem.Enters(), fileSystem.Leaves());
}

TEST_F(Resolve, HomePathIsJoinedWithHomeDriveInTheUserScopeOnly) {
  fileSystem.AddDirectory(u"C:\\Users\\someone");
  user.AddVariable(u"HOMEDRIVE", u"C:", TRegDataType::rdString, true);
  user.AddVariable(u"HOMEPATH", u"\\Users\\someone", TRegDataType::rdString, true);
  user.AddVariable(u"HomePath", u"\\Users\\someone", TRegDataType::rdString, false);
  user.Verify();
  sys.Verify();
  EXPECT_TRUE(user.IsValid(Var(user, u"HOMEPATH")));
  // The system tree validates its HOMEPATH like any other variable.
  EXPECT_FALSE(sys.IsValid(Var(sys, u"HOMEPATH")));

  user.SetVariableValue(Var(user, u"HOMEPATH"), u"\\Users\\nobody");
  user.Verify();
  EXPECT_FALSE(user.IsValid(Var(user, u"HOMEPATH")));
  EXPECT_TRUE(user.IsValid(Elem(user, u"HOMEPATH", 0)));  // elements are not touched
}

TEST_F(Resolve, ErrorsWarningsAndHints) {
  exclusions.Add(u"PATH", true, true);
  user.AddVariable(u"BAD", u"C:\\gone", TRegDataType::rdString, false);
  user.Verify();
  EXPECT_EQ(user.GetHint(Var(user, u"PATH")), u"\r\n\r\nWarning(s):\r\n- Variable is in the exclude list");
  EXPECT_EQ(user.GetHint(Elem(user, u"BAD", 0)), u"Error(s):\r\n- Invalid path or you have no access to it");
  EXPECT_EQ(user.GetHint(Var(user, u"SHARED")), u"");
  user.SetVariableValue(Var(user, u"BAD"), u"C:\\gone;" + std::u16string(2048, u'x'));
  user.Verify();
  EXPECT_EQ(user.GetNodeErrors(Var(user, u"BAD")),
            (std::vector<std::u16string>{u"Variable contains invalid path or you have no access to it",
                                         u"Value exceeds length limit of 2047 characters"}));
  EXPECT_TRUE(user.GetNodeWarnings(Elem(user, u"PATH", 0)).empty());
}

}  // namespace
}  // namespace zelkora::testing
