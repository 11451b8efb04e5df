// Expansion of references and validation of paths.
#include <gtest/gtest.h>

#include <chrono>

#include "core/TreeFixture.h"
#include "model/ImmediateProbes.h"

namespace zelkora::testing {
namespace {

class Resolve : public TwoTrees {
 protected:
  // Gives both trees a variable named SHARED with different values, so a result shows which tree
  // answered. SELF refers only to itself, and GROW holds itself behind a prefix. CHAIN is a plain
  // string whose references use a different case from the names they point at.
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

  // Copies each char of std::to_string's output into a char16_t, which keeps the text because that
  // output is only ASCII digits and a minus sign; 12 gives u"12".
  static std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }

  // Wraps the text in a temporary expandable variable so it is always expanded, whatever the type
  // of the variables it refers to. The variable is deleted again, so the next case in a table does
  // not find ~probe.
  std::u16string Expand(TETree& tree, std::u16string_view value) {
    TreeNode& variable = tree.AddVariable(u"~probe", value, TRegDataType::rdExpandString, false);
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
  // %Path% finds PATH, so names match without regard to case. A missing name, a lone percent sign
  // and %% stay as written. %SELF% stands for itself and gives no loop message. %GROW% never
  // settles because each pass adds another x.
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
  // Each char16_t is copied into a char for the failure message; that keeps the text only because
  // every case here is ASCII.
  for (const Case& c : cases) EXPECT_EQ(Expand(*c.tree, c.value), c.expected) << std::string(c.value.begin(), c.value.end());
}

TEST_F(Resolve, PlainStringsAreNotExpandedAndLoopsReportInElementsToo) {
  // CHAIN is a plain string, so the Ex value of the variable and of its element is the raw text,
  // while GROW's element, being expandable, reports the loop.
  EXPECT_EQ(user.GetVariableValueEx(Var(user, u"CHAIN")), u"%SHARED%-%systemroot%");
  EXPECT_EQ(user.GetElementEx(Elem(user, u"GROW", 0)), u"Infinite loop detected");
  EXPECT_EQ(user.GetElementEx(Elem(user, u"CHAIN", 0)), u"%SHARED%-%systemroot%");
}

// Values that never settle or grow without end: each stops at once with its
// message, and validation gives the variable and the element an error.
TEST_F(Resolve, LoopsAndOverlongExpansionsStopAtOnceWithTheirError) {
  const std::u16string loop = u"Infinite loop detected";
  const std::u16string tooLong = u"Expanded value exceeds length limit of 32767 characters";
  // BOMB doubles its own reference on every pass and LIST keeps adding to it, so neither settles.
  user.AddVariable(u"BOMB", u"%BOMB%%BOMB%", TRegDataType::rdExpandString, false);
  user.AddVariable(u"LIST", u"%LIST%;x", TRegDataType::rdExpandString, false);
  // Only a value that is its own reference and nothing else stands for itself.
  user.AddVariable(u"SELF", u"%self%", TRegDataType::rdExpandString, false);
  user.AddVariable(u"GROWS", u"%GROWS%x", TRegDataType::rdExpandString, false);
  // Twice the next one, thirty times over: 2^31 code units if nothing stopped it.
  for (int i = 0; i < 30; ++i) {
    // Variable Di holds two references to D(i+1), for i from 0 to 29, and D30 ends the chain.
    const std::u16string next = u"%D" + Number(i + 1) + u"%";
    user.AddVariable(u"D" + Number(i), next + next, TRegDataType::rdString, false);
  }
  user.AddVariable(u"D30", u"xx", TRegDataType::rdString, false);
  // Around through the system tree and back, doubling on the way.
  user.AddVariable(u"ROUND", u"%TRIP%%TRIP%", TRegDataType::rdExpandString, false);
  // TRIP lives in the system tree, so expanding ROUND goes to the resolving tree and comes back to
  // the user tree.
  sys.AddVariable(u"TRIP", u"%ROUND%", TRegDataType::rdString, false);
  struct Case {
    std::u16string_view value;
    const std::u16string& expected;
  };
  const Case cases[] = {
      {u"%BOMB%", loop},
      {u"%LIST%", loop},
      {u"a%D0%", tooLong},
      {u"%ROUND%", loop},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(user, c.value), c.expected) << std::string(c.value.begin(), c.value.end());

  // The loop message is also what the variable's own expanded value reads as, not only a probe's.
  EXPECT_EQ(user.GetVariableValueEx(Var(user, u"BOMB")), loop);
  user.Verify();
  // The variable SELF, whose one element is its own reference, gets no error.
  EXPECT_TRUE(user.GetNodeErrors(Elem(user, u"SELF", 0)).empty());
  // For each looping variable, Verify puts the loop error on the variable, on its first element
  // and on the row's error mark.
  for (std::u16string_view name : {u"BOMB", u"ROUND", u"GROWS"}) {
    EXPECT_EQ(user.GetNodeErrors(Var(user, name)), std::vector<std::u16string>{loop});
    EXPECT_EQ(user.GetNodeErrors(Elem(user, name, 0)), std::vector<std::u16string>{loop});
    EXPECT_TRUE(user.GetDisplay(Var(user, name)).errorMark);
  }
  // Errors are given per element: "%LIST%" loops, but "x" behind the semicolon does not.
  EXPECT_EQ(user.GetNodeErrors(Elem(user, u"LIST", 0)), std::vector<std::u16string>{loop});
  EXPECT_TRUE(user.GetNodeErrors(Elem(user, u"LIST", 1)).empty());
  // After a plain value, the next Verify clears both the error and the mark.
  user.SetVariableValue(Var(user, u"BOMB"), u"plain");
  user.Verify();
  EXPECT_TRUE(user.GetNodeErrors(Var(user, u"BOMB")).empty());
  EXPECT_FALSE(user.GetDisplay(Var(user, u"BOMB")).errorMark);
}

TEST_F(Resolve, LongChainsResolveAndEachVariableCountsOnce) {
  constexpr int kLength = 3000;
  // The batch object lives until the end of the test, around all 3000 additions.
  TETree::UpdateBatch batch(user);
  // L0 to L2998 each refer to the next, and L2999 holds C:\end, so depth alone is not taken for a
  // loop.
  for (int i = 0; i < kLength; ++i) {
    const std::u16string value = i + 1 < kLength ? u"%L" + Number(i + 1) + u"%" : u"C:\\end";
    user.AddVariable(u"L" + Number(i), value, TRegDataType::rdExpandString, false);
  }
  EXPECT_EQ(Expand(user, u"%L0%\\bin"), u"C:\\end\\bin");
  // The same variable many times over is fine, however often it is needed.
  user.AddVariable(u"WIDE", u"%L0%;%L0%;%L1%;%L2%", TRegDataType::rdExpandString, false);
  EXPECT_EQ(user.GetVariableValueEx(Var(user, u"WIDE")), u"C:\\end;C:\\end;C:\\end;C:\\end");
  fileSystem.AddDirectory(u"C:\\end");
  fileSystem.ResetCounts();
  user.Verify();
  EXPECT_TRUE(user.IsValid(Var(user, u"L0")));
  // The probe variable was deleted, so all 3000 L variables and WIDE still lead to C:\end, and
  // Verify probes it only once across them.
  EXPECT_EQ(fileSystem.Probes(), 1) << "one distinct path, one probe";
}

TEST_F(Resolve, ATickProbesEachPathOnceAndUnchangedTreesNotAgainUntilTheAnswersAge) {
  std::chrono::steady_clock::time_point now{};
  // The clock reads the local now, so the test ages the cached answers by hand. Both trees share
  // this one cache.
  ImmediateProbes cache(fileSystem, [&now] { return now; });
  sys.SetProbeCache(&cache);
  user.SetProbeCache(&cache);
  // A tick opens a new round of the cache, then validates both trees.
  const auto tick = [&] {
    cache.BeginTick();
    sys.Verify();
    user.Verify();
  };
  tick();  // the fixture's own paths
  fileSystem.AddDirectory(u"C:\\here");
  sys.AddVariable(u"A", u"C:\\gone;C:\\here", TRegDataType::rdString, false);
  user.AddVariable(u"B", u"C:\\GONE;C:\\here;C:\\here", TRegDataType::rdString, false);
  fileSystem.ResetCounts();
  tick();
  // C:\gone: directory test and search, in either spelling; C:\here: directory test.
  EXPECT_EQ(fileSystem.Probes(), 3);
  EXPECT_FALSE(user.IsValid(Elem(user, u"B", 0)));
  EXPECT_TRUE(user.IsValid(Elem(user, u"B", 1)));

  now += std::chrono::milliseconds(200);
  tick();
  // Nothing changed and the 200 ms are within the answers' life, so the count stays at 3.
  EXPECT_EQ(fileSystem.Probes(), 3);
  EXPECT_EQ(fileSystem.Enters(), 1) << "an idle tick does not even switch the error mode";

  // C:\new is missing, so it costs a directory test and a search, as C:\gone did: 3 + 2 = 5.
  user.SetVariableValue(Var(user, u"B"), u"C:\\here;C:\\new");
  now += std::chrono::milliseconds(200);
  tick();
  EXPECT_EQ(fileSystem.Probes(), 5) << "only the new path";
  EXPECT_FALSE(user.IsValid(Elem(user, u"B", 1)));

  // Made outside the program: seen once the answers have aged.
  fileSystem.AddDirectory(u"C:\\new");
  now += std::chrono::milliseconds(200);
  // The cached "missing" answer for C:\new is still within its life, so the new directory is not
  // seen yet.
  tick();
  EXPECT_FALSE(user.IsValid(Elem(user, u"B", 1)));
  now += ImmediateProbes::kLife;
  tick();
  EXPECT_TRUE(user.IsValid(Elem(user, u"B", 1)));
  EXPECT_FALSE(sys.IsValid(Elem(sys, u"A", 0)));
  // Every probe ran inside a guard, and each entry into one was matched by a leave.
  EXPECT_EQ(fileSystem.UnguardedProbes(), 0);
  EXPECT_EQ(fileSystem.Enters(), fileSystem.Leaves());
}

TEST_F(Resolve, ValidationMarksMissingLocalPathsOnly) {
  fileSystem.AddDirectory(u"C:\\Windows\\System32");
  fileSystem.AddFile(u"C:\\Windows\\notepad.exe");
  fileSystem.AddDirectory(u"C:\\Users\\someone");
  struct Case {
    std::u16string_view element;
    bool wrong;
  };
  // A trailing backslash or another letter case still matches, and a wildcard counts when some
  // file matches it. Quoted, UNC, relative paths and unresolved references are not marked, even
  // though nothing exists for them.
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
    // One element per case, since none holds a semicolon, so the variable is wrong exactly when
    // that element is. It is deleted again before the next case adds V.
    TreeNode& variable = user.AddVariable(u"V", c.element, TRegDataType::rdExpandString, false);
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
  // Element 0 expands to "C:\bad;C:\good", which is split and checked piece by piece.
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
  // A probe that fails marks its path like a missing one; "plain" is relative and stays unmarked.
  // The guard is still left on failure.
  EXPECT_FALSE(user.IsValid(Elem(user, u"P", 0)));
  EXPECT_TRUE(user.IsValid(Elem(user, u"P", 1)));
  EXPECT_EQ(fileSystem.Enters(), fileSystem.Leaves());
}

TEST_F(Resolve, HomePathIsJoinedWithHomeDriveInTheUserScopeOnly) {
  fileSystem.AddDirectory(u"C:\\Users\\someone");
  // With HOMEDRIVE C: the user HOMEPATH is checked as C:\Users\someone, which exists, while the
  // system tree's "\nowhere" is checked alone.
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
  // No errors come first, so the warning section begins with the blank line pairs.
  EXPECT_EQ(user.GetHint(Var(user, u"PATH")), u"\r\n\r\nWarning(s):\r\n- Variable is in the exclude list");
  EXPECT_EQ(user.GetHint(Elem(user, u"BAD", 0)), u"Error(s):\r\n- Invalid path or you have no access to it");
  EXPECT_EQ(user.GetHint(Var(user, u"SHARED")), u"");
  // 8 characters of "C:\gone;" plus 2048 x's make 2056, past 2047, so the variable carries both
  // the path error and the length error.
  user.SetVariableValue(Var(user, u"BAD"), u"C:\\gone;" + std::u16string(2048, u'x'));
  user.Verify();
  EXPECT_EQ(user.GetNodeErrors(Var(user, u"BAD")),
            (std::vector<std::u16string>{u"Variable contains invalid path or you have no access to it",
                                         u"Value exceeds length limit of 2047 characters"}));
  // The exclusion warning is given to the variable only, not to its elements.
  EXPECT_TRUE(user.GetNodeWarnings(Elem(user, u"PATH", 0)).empty());
}

}  // namespace
}  // namespace zelkora::testing
