/*
 * Tests the editing aids behind the completion popup. CompletionTrigger decides, from the text
 * before the caret, whether to complete a path or a %variable% and where that span starts.
 * CompletionPrefix then cuts the text from that start to the caret. PathCandidates turns a prefix
 * into offers against a fake file system, and VariableCandidates does so through an
 * IVariablesGetter over the two wired trees.
 */
#include "aids/Completion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "aids/VariablesGetter.h"
#include "core/TreeFixture.h"

namespace zelkora {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using T = TContentAssistType;

// Anchors are 1-based: in C:\x;%Sys the % sits at index 5, so the anchor is 6. Only an expandable
// value looks at percent signs. An unmatched % before the caret starts a variable. A closed
// reference gives no popup unless one is requested, and an explicit request then anchors just past
// the caret, at 17 for a caret of 16.
TEST(CompletionTriggerTest, ModeAndAnchorFollowThePercentSignsBeforeTheCaret) {
  struct Case {
    bool expandable;
    std::u16string_view text;
    int caret;
    bool explicitRequest;
    std::optional<CompletionAnchor> expected;
  };
  const Case cases[] = {
      {false, u"%PA", 3, false, CompletionAnchor{1, T::Path}},  // a plain string: % means nothing
      {false, u"%A%", 3, true, CompletionAnchor{1, T::Path}},
      {true, u"C:\\Win", 6, false, CompletionAnchor{1, T::Path}},
      {true, u"", 0, true, CompletionAnchor{1, T::Path}},
      {true, u"%PA", 3, false, CompletionAnchor{1, T::Variable}},
      {true, u"C:\\x;%Sys", 9, false, CompletionAnchor{6, T::Variable}},
      {true, u"%A%\\%B", 6, false, CompletionAnchor{5, T::Variable}},
      {true, u"%SystemRoot%\\sys", 16, false, std::nullopt},  // a closed reference: stays closed
      {true, u"%SystemRoot%\\sys", 16, true, CompletionAnchor{17, T::Variable}},
      {true, u"%SystemRoot%\\sys", 1, false, CompletionAnchor{1, T::Variable}},  // signs after the caret do not count
      {true, u"%SystemRoot%\\sys", 0, false, CompletionAnchor{1, T::Path}},
      {true, u"%a", 99, false, CompletionAnchor{1, T::Variable}},  // a caret past the end is the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompletionTrigger(c.expandable, c.text, c.caret, c.explicitRequest), c.expected)
        << std::string(c.text.begin(), c.text.end()) << " caret " << c.caret;
  }
}

// The anchor counts from 1, so anchor 3 in a;%Sys starts at the %. A caret one left of the anchor
// gives an empty prefix, a caret further left gives nothing, and a caret past the end is cut to
// the end.
TEST(CompletionPrefixTest, SpanFromTheAnchorToTheCaret) {
  EXPECT_EQ(CompletionPrefix(u"C:\\Win", 1, 6), u"C:\\Win");
  EXPECT_EQ(CompletionPrefix(u"C:\\Win", 1, 3), u"C:\\");
  EXPECT_EQ(CompletionPrefix(u"a;%Sys", 3, 6), u"%Sys");
  EXPECT_EQ(CompletionPrefix(u"%A%x", 5, 4), u"") << "caret right at the anchor";
  EXPECT_EQ(CompletionPrefix(u"", 0, 0), u"") << "the hints of an empty text";
  EXPECT_EQ(CompletionPrefix(u"a;%Sys", 3, 1), std::nullopt) << "caret left of the anchor";
  EXPECT_EQ(CompletionPrefix(u"ab", 1, 50), u"ab") << "a stale caret is clamped";
}

class PathCandidatesTest : public ::testing::Test {
 protected:
  // A system file and mixed-case names let the tests check filtering and case-insensitive
  // matching.
  void SetUp() override {
    fs.AddDirectory(u"C:\\Windows\\System32");
    fs.AddDirectory(u"C:\\WinApps");
    fs.AddFile(u"C:\\winlog.txt");
    fs.AddSystemFile(u"C:\\WinSys.sys");
    fs.AddDirectory(u"C:\\Program Files");
    fs.AddFile(u"C:\\Windows\\notepad.exe");
  }
  std::vector<std::u16string> Paths(std::u16string_view prefix) {
    std::vector<std::u16string> paths;
    for (const PathCandidate& candidate : PathCandidates(fs, prefix)) paths.push_back(candidate.path);
    return paths;
  }
  testing::FakeFileSystem fs;
};

// Matching ignores case, since winlog.txt answers Win, and a prefix with an embedded NUL yields
// nothing at all.
TEST_F(PathCandidatesTest, EntriesOfTheTypedFolderWithTheirFullPath) {
  EXPECT_THAT(Paths(u"C:/Win"), UnorderedElementsAre(u"C:\\Windows", u"C:\\WinApps", u"C:\\winlog.txt"))
      << "slashes are backslashes; system files are left out";
  EXPECT_THAT(Paths(u"C:\\Windows\\"), UnorderedElementsAre(u"C:\\Windows\\System32", u"C:\\Windows\\notepad.exe"))
      << "never . or ..";
  EXPECT_THAT(Paths(u"C:\\Windows\\.."), ElementsAre());
  EXPECT_THAT(Paths(u"C:Prog"), ElementsAre(u"C:\\Program Files")) << "a bare drive searches its root";
  EXPECT_THAT(Paths(u"C:\\*.txt"), ElementsAre(u"C:\\winlog.txt")) << "typed wildcards stay in force";
  EXPECT_THAT(Paths(u"D:\\"), ElementsAre()) << "a missing drive is quietly empty";
  EXPECT_THAT(Paths(std::u16string_view(u"C:\\W\0x", 6)), ElementsAre());
}

// System32 is the only folder among these entries. The fake file system's counters show that every
// probe ran inside a guard and that each guard entered was left.
TEST_F(PathCandidatesTest, FoldersAreMarkedAndTheSearchIsGuarded) {
  const std::vector<PathCandidate> found = PathCandidates(fs, u"C:\\Windows\\");
  for (const PathCandidate& candidate : found) {
    EXPECT_EQ(candidate.directory, candidate.path == u"C:\\Windows\\System32") << std::string(candidate.path.begin(), candidate.path.end());
  }
  EXPECT_EQ(fs.UnguardedProbes(), 0);
  EXPECT_EQ(fs.Enters(), fs.Leaves());
}

// The editor's answer to the popup, over the two wired trees.
class TreeGetter : public IVariablesGetter {
 public:
  explicit TreeGetter(const TETree& tree) : tree_(tree) {}
  std::vector<std::u16string> GetVariablesStartedWith(std::u16string_view s) override {
    return tree_.GetVariablesStartedWith(s);
  }
  // Returns nothing when the tree has no resolving tree, so only the tree's own names can be
  // offered.
  std::optional<std::vector<std::u16string>> GetResolvedVariablesStartedWith(std::u16string_view s) override {
    if (tree_.GetResolvingTree() == nullptr) return std::nullopt;
    return tree_.GetResolvingTree()->GetVariablesStartedWith(s);
  }

 private:
  const TETree& tree_;
};

// Path and PATH differ only in case across the two scopes, so the merged list must hold that name
// once.
class VariableCandidatesTest : public testing::TwoTrees {
 protected:
  void SetUp() override {
    sys.AddVariable(u"Path", u"C:\\Windows", TRegDataType::rdExpandString, false);
    sys.AddVariable(u"PATHEXT", u".COM", TRegDataType::rdString, false);
    sys.AddVariable(u"SystemRoot", u"C:\\Windows", TRegDataType::rdString, true);
    user.AddVariable(u"PATH", u"C:\\a", TRegDataType::rdExpandString, false);
    user.AddVariable(u"pager", u"less", TRegDataType::rdString, false);
  }
};

TEST_F(VariableCandidatesTest, UserTreeOffersBothScopesEachNameOnce) {
  TreeGetter userGetter(user);
  // Candidates come back wrapped in percent signs and match ignoring case; of Path and PATH, the
  // user tree's spelling is the one offered.
  EXPECT_THAT(VariableCandidates(userGetter, u"%pa"), UnorderedElementsAre(u"%PATH%", u"%pager%", u"%PATHEXT%"));
  EXPECT_THAT(VariableCandidates(userGetter, u"%Sys"), ElementsAre(u"%SystemRoot%"));
  // Five variables across both trees, less the one shared name, give four.
  EXPECT_EQ(VariableCandidates(userGetter, u"").size(), 5u - 1u) << "Path and PATH once";
  TreeGetter systemGetter(sys);
  EXPECT_THAT(VariableCandidates(systemGetter, u"%PA"), UnorderedElementsAre(u"%Path%", u"%PATHEXT%"))
      << "the system tree offers its own only";
}

TEST(HintCandidatesTest, TheTwoPathCommands) {
  EXPECT_THAT(HintCandidates(), ElementsAre(u"F7 Insert directory path...", u"F8 Insert file path..."));
}

}  // namespace
}  // namespace zelkora
