#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "TreeFixture.h"
#include "model/FolderWatch.h"
#include "model/ImmediateProbes.h"
#include "model/WhichProgram.h"

namespace zelkora::testing {
namespace {

class WhichProgramTest : public TwoTrees {
 protected:
  WhichProgramTest() {
    fileSystem.AddFile(u"C:\\sys\\zk.exe");
    fileSystem.AddFile(u"C:\\sys\\zk.cmd");
    fileSystem.AddFile(u"C:\\sys\\zk");  // no extension: never started
    fileSystem.AddFile(u"C:\\sys\\zkx.exe");
    fileSystem.AddFile(u"C:\\user\\zk.exe");
    fileSystem.AddFile(u"C:\\user\\tool.py");
    fileSystem.AddFile(u"C:\\user\\zk.exe.bat");
    fileSystem.AddFile(u"C:\\semi;colon\\zk.com");
    fileSystem.AddDirectory(u"C:\\empty");
    fileSystem.AddDirectory(u"C:\\user\\zk.exe.com");  // a directory is no program
  }

  void SetPaths(std::u16string_view system, std::u16string_view userPath) {
    sys.AddVariable(u"Path", system, TRegDataType::rdExpandString, false);
    if (!userPath.empty()) user.AddVariable(u"PATH", userPath, TRegDataType::rdExpandString, false);
  }

  // "Runs S0 C:\sys\zk.exe": kind, scope and element, then the path.
  std::vector<std::u16string> Rows(std::u16string_view name) {
    ImmediateProbes probes(fileSystem);
    const auto rows = FindProgram(name, EffectivePath(sys, user), EffectivePathExtensions(sys, user), probes);
    std::vector<std::u16string> texts;
    for (const WhichRow& row : rows) {
      static constexpr const char16_t* kKinds[] = {u"Runs", u"Shadowed", u"Missing", u"Nothing", u"Broken", u"Again"};
      std::u16string text = kKinds[static_cast<int>(row.kind)];
      text += row.scope == PathScope::System ? u" S" : u" U";
      text += static_cast<char16_t>(u'0' + row.index);
      text += u' ' + row.path;
      texts.push_back(text);
    }
    return texts;
  }
};

struct SearchCase {
  const char* what;
  std::u16string_view systemPath;
  std::u16string_view userPath;
  std::u16string_view name;
  std::vector<std::u16string> rows;
};

TEST_F(WhichProgramTest, SearchOrder) {
  const std::vector<SearchCase> cases{
      {"without extension: each PATHEXT extension in its order, directory by directory",
       u"C:\\sys",
       u"C:\\user",
       u"zk",
       {u"Runs S0 C:\\sys\\zk.exe", u"Shadowed S0 C:\\sys\\zk.cmd", u"Shadowed U0 C:\\user\\zk.exe"}},
      {"with extension: as typed first, then with the extensions",
       u"C:\\user",
       u"",
       u"ZK.EXE",
       {u"Runs S0 C:\\user\\zk.exe", u"Shadowed S0 C:\\user\\zk.exe.bat"}},
      {"an extension not in PATHEXT is found as typed only",
       u"C:\\sys;C:\\user",
       u"",
       u"tool.py",
       {u"Runs S1 C:\\user\\tool.py"}},
      {"without its extension it is not found", u"C:\\user", u"", u"tool", {}},
      {"a directory given twice is searched once",
       u"C:\\sys;c:\\SYS\\",
       u"C:\\sys",
       u"zkx",
       {u"Runs S0 C:\\sys\\zkx.exe", u"Again S1 c:\\SYS\\", u"Again U0 C:\\sys"}},
      {"the system PATH comes first: a user element is shadowed by a system one",
       u"C:\\user",
       u"C:\\sys",
       u"zk",
       {u"Runs S0 C:\\user\\zk.exe", u"Shadowed U0 C:\\sys\\zk.exe", u"Shadowed U0 C:\\sys\\zk.cmd"}},
      {"a reference that expands to an empty text is skipped with a note",
       u"%NOTHING%;C:\\sys",
       u"",
       u"zk.cmd",
       {u"Nothing S0 ", u"Runs S1 C:\\sys\\zk.cmd"}},
      {"a quoted element is one directory, its quotes dropped",
       u"\"C:\\semi;colon\";C:\\empty",
       u"",
       u"zk",
       {u"Runs S0 C:\\semi;colon\\zk.com"}},
      {"missing directories and empty elements are skipped with a note",
       u"C:\\gone;;C:\\sys",
       u"",
       u"zk.cmd",
       {u"Missing S0 C:\\gone", u"Nothing S1 ", u"Runs S2 C:\\sys\\zk.cmd"}},
      {"an element holding several directories names each",
       u"%BOTH%",
       u"",
       u"zk.exe",
       {u"Runs S0 C:\\user\\zk.exe", u"Shadowed S0 C:\\user\\zk.exe.bat", u"Shadowed S0 C:\\sys\\zk.exe"}},
      {"an element whose references loop is skipped with a note",
       u"%LOOP%;C:\\sys",
       u"",
       u"zk.cmd",
       {u"Broken S0 %LOOP%", u"Runs S1 C:\\sys\\zk.cmd"}},
  };
  sys.AddVariable(u"NOTHING", u"", TRegDataType::rdString, false);
  sys.AddVariable(u"BOTH", u"C:\\user;C:\\sys", TRegDataType::rdString, false);
  sys.AddVariable(u"LOOP", u"x%LOOP%", TRegDataType::rdExpandString, false);
  sys.AddVariable(u"PATHEXT", u".COM;.EXE;.BAT;.CMD", TRegDataType::rdString, false);
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (TreeNode* old = sys.FindVariable(u"Path"))
      sys.SetVariableValue(*old, c.systemPath);
    else
      sys.AddVariable(u"Path", c.systemPath, TRegDataType::rdExpandString, false);
    user.Clear();
    if (!c.userPath.empty()) user.AddVariable(u"PATH", c.userPath, TRegDataType::rdExpandString, false);
    EXPECT_EQ(Rows(c.name), c.rows);
  }
}

TEST_F(WhichProgramTest, PathExtOfTheUserReplacesTheSystemsAndDefaultsWithoutEither) {
  SetPaths(u"C:\\sys", u"");
  EXPECT_EQ(Rows(u"zk"), (std::vector<std::u16string>{u"Runs S0 C:\\sys\\zk.exe", u"Shadowed S0 C:\\sys\\zk.cmd"}));
  sys.AddVariable(u"PATHEXT", u".EXE", TRegDataType::rdString, false);
  user.AddVariable(u"PATHEXT", u".CMD;;.BAT", TRegDataType::rdString, false);
  EXPECT_EQ(Rows(u"zk"), std::vector<std::u16string>{u"Runs S0 C:\\sys\\zk.cmd"});
}

TEST_F(WhichProgramTest, NamesThatAreNoProgramNamesFindNothing) {
  SetPaths(u"C:\\sys", u"");
  for (std::u16string_view name : {u"", u"  ", u"z*", u"zk?exe", u"C:\\sys\\zk", u"..\\zk", u"\"zk\"", u"a|b"}) {
    EXPECT_FALSE(IsProgramName(name));
    EXPECT_TRUE(Rows(name).empty());
  }
  EXPECT_TRUE(IsProgramName(u"git.exe"));
}

TEST_F(WhichProgramTest, FailingProbesFindNothingAndDoNotThrow) {
  SetPaths(u"C:\\sys", u"");
  fileSystem.FailProbes(true);
  EXPECT_EQ(Rows(u"zk"), std::vector<std::u16string>{u"Missing S0 C:\\sys"});
}

TEST_F(WhichProgramTest, ASearchAfterAnEditProbesOnlyDirectoriesNewToIt) {
  SetPaths(u"C:\\sys;C:\\gone", u"C:\\user");
  std::chrono::steady_clock::time_point now{};
  ImmediateProbes probes(fileSystem, [&now] { return now; });
  const auto find = [&] {
    return FindProgram(u"zk", EffectivePath(sys, user), EffectivePathExtensions(sys, user), probes);
  };
  find();
  fileSystem.ResetCounts();
  sys.ActivateNode(&Elem(sys, u"Path", 1));
  sys.UndoableMoveUp();
  auto rows = find();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().kind, WhichKind::MissingDirectory);
  EXPECT_EQ(fileSystem.Probes(), 0);
  user.ActivateNode(&Var(user, u"PATH"));
  user.UndoableAddElement(u"C:\\empty");
  find();
  EXPECT_EQ(fileSystem.Probes(), 2);  // whether it exists, and its search
  // Answers age out as validation's do: a file added meanwhile is found.
  fileSystem.AddFile(u"C:\\empty\\zk.bat");
  now += ImmediateProbes::kLife;
  probes.BeginTick();
  rows = find();
  EXPECT_TRUE(
      std::any_of(rows.begin(), rows.end(), [](const WhichRow& row) { return row.path == u"C:\\empty\\zk.bat"; }));
}

TEST_F(WhichProgramTest, AStoppedSearchProbesNoFurther) {
  SetPaths(u"C:\\sys;C:\\gone", u"C:\\user");
  ImmediateProbes probes(fileSystem);
  std::stop_source stop;
  stop.request_stop();
  fileSystem.ResetCounts();
  EXPECT_TRUE(FindProgram(u"zk", EffectivePath(sys, user), EffectivePathExtensions(sys, user), probes,
                          stop.get_token())
                  .empty());
  EXPECT_EQ(fileSystem.Probes(), 0);
}

TEST_F(WhichProgramTest, UserElementsExpandInTheUserScope) {
  sys.AddVariable(u"WHERE", u"C:\\sys", TRegDataType::rdString, false);
  user.AddVariable(u"WHERE", u"C:\\user", TRegDataType::rdString, false);
  SetPaths(u"%WHERE%", u"%WHERE%");
  EXPECT_EQ(Rows(u"zk.exe"), (std::vector<std::u16string>{u"Runs S0 C:\\sys\\zk.exe", u"Shadowed U0 C:\\user\\zk.exe",
                                                          u"Shadowed U0 C:\\user\\zk.exe.bat"}));
}

// Watches the folders it is given; a share or S: refuses, others are missing.
class ListedWatch : public IFolderWatch {
 public:
  explicit ListedWatch(std::set<std::u16string> folders) : folders_(std::move(folders)) {}
  Outcome Watch(std::u16string_view folder) override {
    asked.emplace_back(folder);
    if (folder.starts_with(u"S:") || folder.starts_with(u"\\\\")) return Outcome::Refused;
    if (!folders_.contains(std::u16string(folder))) return Outcome::Missing;
    watched.emplace_back(folder);
    return Outcome::Watched;
  }
  std::vector<std::u16string> TakeChanged() override { return {}; }

  std::vector<std::u16string> asked;
  std::vector<std::u16string> watched;

 private:
  std::set<std::u16string> folders_;
};

TEST_F(WhichProgramTest, TheDirectoriesSearchedAreWatchedOrTheNearestFolderAboveThem) {
  struct Case {
    const char* what;
    std::u16string_view systemPath;
    std::u16string_view userPath;
    bool covered;
    std::vector<std::u16string> watched;
  };
  const Case cases[] = {
      {"each once", u"C:\\sys;C:\\user", u"C:\\sys;\"C:\\user\"", true, {u"C:\\sys", u"C:\\user"}},
      {"a missing one by the folder above it", u"C:\\gone\\deeper", u"", true, {u"C:\\"}},
      {"a share cannot be", u"C:\\sys;\\\\server\\tools", u"", false, {u"C:\\sys"}},
      {"nor a drive that refuses", u"S:\\slow;C:\\user", u"", false, {u"C:\\user"}},
      {"nor a relative one", u"bin;C:\\sys", u"", false, {u"C:\\sys"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    sys.Clear();
    user.Clear();
    SetPaths(test.systemPath, test.userPath);
    ListedWatch watch({u"C:\\", u"C:\\sys", u"C:\\user"});
    EXPECT_EQ(WatchSearchedDirectories(watch, EffectivePath(sys, user)), test.covered);
    EXPECT_EQ(watch.watched, test.watched);
  }
  // A stopped search watches nothing more.
  std::stop_source stop;
  stop.request_stop();
  ListedWatch watch({u"C:\\sys"});
  EXPECT_FALSE(WatchSearchedDirectories(watch, EffectivePath(sys, user), stop.get_token()));
  EXPECT_TRUE(watch.asked.empty());
}

}  // namespace
}  // namespace zelkora::testing
