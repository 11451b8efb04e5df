// The long forms of the command line: what they accept, what they find,
// clean, export and import, and that they write only what they say.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "cmdline/ScriptCommands.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptCodePages.h"
#include "model/ETree.h"
#include "settings/Exclusions.h"

namespace zelkora::testing {
namespace {

using Lines = std::vector<std::u16string>;

// The user key is read under RegRoot::CurrentUser and the system key under RegRoot::LocalMachine.
constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

TEST(ScriptCommandLine, AcceptsTheLongFormsAndRefusesAnythingElse) {
  ScriptRequest cleanUser;
  cleanUser.command = ScriptCommand::Clean;
  cleanUser.system = false;
  cleanUser.missing = true;
  cleanUser.dryRun = true;
  ScriptRequest importFile;
  importFile.command = ScriptCommand::Import;
  importFile.file = u"C:\\a b.reg";
  ScriptRequest replaceFile = importFile;
  replaceFile.replace = true;
  struct Case {
    Lines parameters;
    std::optional<ScriptRequest> request;
  };
  // --check alone must equal a default ScriptRequest. The cases also show that commands and
  // options match without regard to case, that --replace may come before the file, and that both
  // scopes together, options of another command, short forms, stray words, a wrong file count and
  // misspellings are all refused.
  const Case cases[] = {
      {{u"--check"}, ScriptRequest{}},
      {{u"--CLEAN", u"--user", u"--missing", u"--dry-run"}, cleanUser},
      {{u"--import", u"C:\\a b.reg"}, importFile},
      {{u"--import", u"--Replace", u"C:\\a b.reg"}, replaceFile},
      {{u"--clean", u"--replace"}, std::nullopt},
      {{u"--check", u"--user", u"--system"}, std::nullopt},
      {{u"--check", u"--missing"}, std::nullopt},  // not an option of --check
      {{u"--check", u"--verbose"}, std::nullopt},
      {{u"--check", u"-M"}, std::nullopt},
      {{u"--check", u"PATH"}, std::nullopt},
      {{u"--export"}, std::nullopt},
      {{u"--export", u"a.reg", u"b.reg"}, std::nullopt},
      {{u"-S", u"X", u"--dry-run"}, std::nullopt},
      {{u"--clean", u"--user", u"--missing", u"--dryrun"}, std::nullopt},
  };
  // Every line here counts as a script command line, even the refused ones. A refusal carries no
  // request and a non-empty error, and an accepted line carries the opposite.
  for (const Case& c : cases) {
    std::string line;
    for (const std::u16string& parameter : c.parameters) line += std::string(parameter.begin(), parameter.end()) + " ";
    EXPECT_TRUE(IsScriptCommandLine(c.parameters)) << line;
    const ScriptParse parse = ParseScriptCommand(c.parameters);
    EXPECT_EQ(parse.request, c.request) << line;
    EXPECT_EQ(parse.error.empty(), c.request.has_value()) << line;
  }
  // In the table, "-S X --dry-run" is a script line that is refused; "-S X -value", with no word
  // starting with two dashes, is not a script line at all.
  EXPECT_FALSE(IsScriptCommandLine({u"-S", u"X", u"-value"}));
  EXPECT_TRUE(IsScriptHelpRequest({u"--help"}));
}

TEST(ScriptCommandLine, JsonStringsEscapeWhatJsonMust) {
  EXPECT_EQ(JsonString(u"C:\\a \"b\"\n\u00DF\U0001F600"), u"\"C:\\\\a \\\"b\\\"\\u000a\u00DF\U0001F600\"");
  EXPECT_EQ(JsonString(std::u16string(1, char16_t{0xD800}) + u"x"), u"\"\\ud800x\"");
}

// Every merging import that does not use --json prints this line first.
constexpr const char16_t kMerging[] = u"Merging: the values the file holds are written; nothing else is removed";

class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    // Both system Path folders exist in fileSystem, so a system check finds nothing.
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"Path", u"C:\\Windows;C:\\Tools", RegType::ExpandString);
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\Windows");
    fileSystem.AddDirectory(u"C:\\Tools");
    fileSystem.AddDirectory(u"C:\\Users\\ann");
    // Only USERPROFILE expands, and it expands to a folder that exists; any other name reads as
    // empty text.
    services.readProcessVariable = [](std::u16string_view name) {
      return name == u"USERPROFILE" ? std::u16string(u"C:\\Users\\ann") : std::u16string();
    };
    services.broadcastChange = [this] { ++broadcasts; };
    // Each entry is the number of trees handed to one history recording.
    services.recordHistory = [this](const std::vector<const TETree*>& trees) { histories.push_back(trees.size()); };
    services.userName = u"ann";
    services.toAnsi = ToLatin1;
    services.fromAnsi = FromLatin1;
    // An unknown path throws, which the import tests expect to end in exit code 2.
    services.readFile = [this](std::u16string_view path) {
      const auto found = files.find(std::u16string(path));
      if (found == files.end()) throw std::runtime_error("no such file");
      return found->second;
    };
    services.writeFile = [this](std::u16string_view path, std::span<const std::uint8_t> bytes) {
      files[std::u16string(path)].assign(bytes.begin(), bytes.end());
    };
    services.print = [this](std::u16string_view line) { printed.emplace_back(line); };
    services.printError = [this](std::u16string_view line) { errors.emplace_back(line); };
  }

  // A refused line throws instead of running, so a test cannot pass by running nothing. The output
  // lists are cleared first, so each call sees only its own lines.
  int Run(const Lines& parameters) {
    printed.clear();
    errors.clear();
    const ScriptParse parse = ParseScriptCommand(parameters);
    if (!parse.request) throw std::logic_error("refused");
    return RunScriptCommand(*parse.request, services);
  }
  std::optional<std::u16string> User(std::u16string_view name) const {
    return registry.GetText(RegRoot::CurrentUser, kUserKey, name);
  }

  MemoryRegistry registry;
  FakeFileSystem fileSystem;
  TExclusions exclusions;
  // services binds registry, fileSystem and exclusions, which are declared above it and so are
  // built first; declaring it earlier would bind members that are not yet built.
  ScriptServices services{registry, fileSystem, exclusions};
  std::map<std::u16string, std::vector<std::uint8_t>> files;
  Lines printed;
  Lines errors;
  int broadcasts = 0;
  std::vector<std::size_t> histories;
};

TEST_F(ScriptRun, CheckFindsWhatTheWindowMarksAndSaysSoInItsExitCode) {
  // Element 1 expands to an existing folder, element 2 does not exist, and element 3 matches the
  // system's C:\Tools despite case and a trailing backslash. Elements are counted from 1.
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"Path", u"%USERPROFILE%;C:\\Missing;c:\\tools\\",
                   RegType::ExpandString);
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"LOOP", u"%LOOP%;x", RegType::ExpandString);
  // Exit code 1 means problems were found; LOOP refers to itself.
  EXPECT_EQ(Run({u"--check", u"--user"}), 1);
  EXPECT_EQ(printed, (Lines{u"user LOOP[1] \"%LOOP%\": Infinite loop detected",
                            u"user Path[2] \"C:\\Missing\": Invalid path or you have no access to it",
                            u"user Path[3] \"c:\\tools\\\": Also in the system variables, element 2"}));
  // The system scope has no problems, so the exit code is 0 and nothing is printed.
  EXPECT_EQ(Run({u"--check", u"--system", u"--json"}), 0);
  EXPECT_TRUE(printed.empty());

  // With no scope both are checked, and --json prints one object per problem.
  EXPECT_EQ(Run({u"--check", u"--json"}), 1);
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[1],
            u"{\"scope\":\"user\",\"variable\":\"Path\",\"element\":2,\"text\":\"C:\\\\Missing\",\"kind\":\"missing\","
            u"\"problem\":\"Invalid path or you have no access to it\"}");
  EXPECT_EQ(printed[0].substr(0, 46), u"{\"scope\":\"user\",\"variable\":\"LOOP\",\"element\":1,");

  // A listing that fails gives exit code 2 with one error and no writes.
  registry.FailListing(RegRoot::CurrentUser, kUserKey);
  EXPECT_EQ(Run({u"--check"}), 2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(registry.WriteCount(), 0u);
}

TEST_F(ScriptRun, CleanDropsRepeatsAndOnlyAskedForMissingLocalFoldersAndWritesNothingElse) {
  // The elements are numbered 1 C:\Own, 2 empty, 3 c:\OWN\, 4 C:\Gone, 5 \\server\gone, 6
  // %NOSUCH%\bin, 7 C:\Users\ann, 8 C:\tools, 9 N:\tools and 10 R:\portable\bin.
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"Path",
                   u"C:\\Own;;c:\\OWN\\;C:\\Gone;\\\\server\\gone;%NOSUCH%\\bin;C:\\Users\\ann;C:\\tools;"
                   u"N:\\tools;R:\\portable\\bin",
                   RegType::ExpandString);
  fileSystem.AddDirectory(u"C:\\Own");
  fileSystem.AddOtherDrive(u"N:");  // a network drive
  fileSystem.AddOtherDrive(u"R:");  // a card reader without its card
  // ODD is stored without its terminating NUL and is excluded; its raw bytes are compared at the
  // end to show nothing touched it.
  registry.SetTextWithoutNul(RegRoot::CurrentUser, kUserKey, u"ODD", u"a;a");
  exclusions.Add(u"ODD", false, true);
  const auto odd = registry.GetRaw(RegRoot::CurrentUser, kUserKey, u"ODD");

  // Only element 4 is reported as missing. The UNC path, the unexpanded variable and the other
  // drives are left alone, and a dry run writes nothing and records no history.
  EXPECT_EQ(Run({u"--clean", u"--user", u"--missing", u"--dry-run"}), 0);
  EXPECT_EQ(printed, (Lines{u"user Path[2] \"\": would remove (empty)", u"user Path[3] \"c:\\OWN\\\": would remove (duplicate)",
                            u"user Path[4] \"C:\\Gone\": would remove (missing)",
                            u"user Path[8] \"C:\\tools\": would remove (duplicate-system)"}));
  EXPECT_EQ(registry.WriteCount(), 0u);
  EXPECT_TRUE(histories.empty());

  // Without --missing, three elements go and C:\Gone stays.
  EXPECT_EQ(Run({u"--clean", u"--user"}), 0);
  EXPECT_EQ(printed.size(), 3u);
  EXPECT_EQ(User(u"Path"),
            u"C:\\Own;C:\\Gone;\\\\server\\gone;%NOSUCH%\\bin;C:\\Users\\ann;N:\\tools;R:\\portable\\bin");
  EXPECT_EQ(Run({u"--clean", u"--user", u"--missing"}), 0);
  EXPECT_EQ(User(u"Path"), u"C:\\Own;\\\\server\\gone;%NOSUCH%\\bin;C:\\Users\\ann;N:\\tools;R:\\portable\\bin");
  EXPECT_EQ(registry.GetType(RegRoot::CurrentUser, kUserKey, u"Path"), RegType::ExpandString);
  EXPECT_EQ(registry.GetRaw(RegRoot::CurrentUser, kUserKey, u"ODD")->bytes, odd->bytes);
  // Each real write records one history of one tree and broadcasts once.
  EXPECT_EQ(histories, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(broadcasts, 2);

  // With no scope both trees are cleaned; since nothing changes, there is no output and no
  // broadcast.
  EXPECT_EQ(Run({u"--clean"}), 0);  // nothing left to do
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(broadcasts, 2);
}

// A user variable other than the search paths replaces the system's: its
// copy of a system element is the one a program sees, and an empty element
// may mean something to the program that reads it.
TEST_F(ScriptRun, CleanLeavesWhatAProgramSeesOutsideTheSearchPaths) {
  // Per the cases, PATHEXT and TEMP keep their copies of system elements. FOO loses only its own
  // repeat c:\B\, and LUA_PATH keeps its empty elements. LibPath loses c:\LIB, a copy of the
  // system's C:\lib, yet keeps its trailing empty element.
  const struct {
    std::u16string_view name;
    std::u16string_view system;
    std::u16string_view user;
    std::u16string_view cleaned;
  } cases[] = {
      {u"PATHEXT", u".COM;.EXE;.BAT;.CMD", u".COM;.EXE;.BAT;.CMD;.PY", u".COM;.EXE;.BAT;.CMD;.PY"},
      {u"TEMP", u"C:\\Windows\\Temp", u"C:\\Windows\\Temp", u"C:\\Windows\\Temp"},
      {u"FOO", u"C:\\a", u"C:\\b;C:\\a;c:\\B\\", u"C:\\b;C:\\a"},
      {u"LUA_PATH", u"", u"C:\\lua\\?.lua;;", u"C:\\lua\\?.lua;;"},
      {u"LibPath", u"C:\\lib", u"C:\\mine;c:\\LIB;", u"C:\\mine;"},
  };
  for (const auto& c : cases) {
    // LUA_PATH has no system value at all.
    if (!c.system.empty()) registry.SetText(RegRoot::LocalMachine, kSystemKey, c.name, c.system);
    registry.SetText(RegRoot::CurrentUser, kUserKey, c.name, c.user);
  }
  EXPECT_EQ(Run({u"--clean", u"--user"}), 0);
  for (const auto& c : cases) EXPECT_EQ(User(c.name), c.cleaned) << std::string(c.name.begin(), c.name.end());
}

// Nobody is there to ask: a value another program writes between the check
// and the write (here, while the history is recorded) stops the run.
TEST_F(ScriptRun, CleanWritesNothingOverAValueWrittenWhileItRan) {
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"FOO", u"C:\\a;C:\\a");
  // The hook runs between the check and the write and changes FOO underneath. The run must then
  // end with 1, keep their value, report one error and not broadcast.
  services.recordHistory = [this](const std::vector<const TETree*>&) {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"FOO", u"THEIRS;C:\\new");
  };
  EXPECT_EQ(Run({u"--clean", u"--user"}), 1);
  EXPECT_EQ(User(u"FOO"), u"THEIRS;C:\\new");
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(broadcasts, 0);
}

TEST_F(ScriptRun, ExportThenImportOfAnEditedCopyChangesWhatWasEditedAndNothingElse) {
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"KEEP", u"same");
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"EDIT", u"old");
  registry.SetRaw(RegRoot::CurrentUser, kUserKey, u"BLOB", RegType::Binary, {1, 2});
  EXPECT_EQ(Run({u"--export", u"env.reg", u"--user"}), 0);
  std::string script(files[u"env.reg"].begin(), files[u"env.reg"].end());
  // An export limited to --user must not contain the system key.
  EXPECT_EQ(script.find("Session Manager"), std::string::npos);
  // The five characters "old", with its quotes, become "new".
  script.replace(script.find("\"old\""), 5, "\"new\"");
  // The export holds only the user section, so this appended line falls into it.
  script += "\"ADDED\"=\"1\"\r\n";
  files[u"edited.reg"].assign(script.begin(), script.end());
  const std::size_t writes = registry.WriteCount();

  EXPECT_EQ(Run({u"--import", u"edited.reg", u"--dry-run"}), 0);
  // Unchanged values such as KEEP and BLOB are not reported, and the dry run makes no writes.
  EXPECT_EQ(printed, (Lines{kMerging, u"user ADDED: added", u"user EDIT: changed"}));
  EXPECT_EQ(registry.WriteCount(), writes);

  EXPECT_EQ(Run({u"--import", u"edited.reg"}), 0);
  EXPECT_EQ(User(u"EDIT"), u"new");
  EXPECT_EQ(User(u"ADDED"), u"1");
  EXPECT_EQ(User(u"KEEP"), u"same");
  EXPECT_EQ(registry.GetRaw(RegRoot::CurrentUser, kUserKey, u"BLOB")->bytes, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"OS"), u"Windows_NT");
  EXPECT_EQ(histories.size(), 1u);

  // A missing file gives 2, and so do two bytes that are not a script.
  EXPECT_EQ(Run({u"--import", u"nothing.reg"}), 2);
  files[u"text.reg"] = {'h', 'i'};
  EXPECT_EQ(Run({u"--import", u"text.reg"}), 2);
}

// The file's values are written whatever their types, over a variable of
// their name too; nothing else goes unless --replace asks.
TEST_F(ScriptRun, ImportMergesUnlessAskedToReplaceAndWritesEveryTypeOverAnyOther) {
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"Path", u"C:\\a", RegType::ExpandString);
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"FOO", u"foo");
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"KEEP", u"same");
  // In the REGEDIT4 form, hex(7) holds code-page bytes; here 61,00,00 is 'a' followed by two NULs.
  // FOO is written as a dword over a string.
  const std::string script =
      "REGEDIT4\r\n\r\n; User: ann\r\n[HKEY_CURRENT_USER\\Environment]\r\n"
      "\"Path\"=hex(7):61,00,00\r\n\"FOO\"=dword:00000001\r\n\"NEW\"=\"n\"\r\n";
  files[u"s.reg"].assign(script.begin(), script.end());

  EXPECT_EQ(Run({u"--import", u"s.reg"}), 0);
  EXPECT_EQ(printed, (Lines{kMerging, u"user NEW: added", u"user Path: changed", u"user FOO: changed"}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(registry.GetRaw(RegRoot::CurrentUser, kUserKey, u"Path")->type, RegType::MultiString);
  // The old form's lists are texts of the code page, stored as UTF-16.
  EXPECT_EQ(registry.GetRaw(RegRoot::CurrentUser, kUserKey, u"Path")->bytes,
            (std::vector<std::uint8_t>{'a', 0, 0, 0, 0, 0}));
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kUserKey, u"FOO"), 1u);
  EXPECT_EQ(User(u"NEW"), u"n");
  EXPECT_EQ(User(u"KEEP"), u"same");
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"OS"), u"Windows_NT");

  // Replace reports only KEEP, the one value the file lacks, and omits the merging line.
  EXPECT_EQ(Run({u"--import", u"s.reg", u"--replace", u"--json"}), 0);
  EXPECT_EQ(printed, (Lines{u"{\"scope\":\"user\",\"variable\":\"KEEP\",\"change\":\"removed\",\"mode\":\"replace\"}"}));
  EXPECT_FALSE(User(u"KEEP"));
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kUserKey, u"FOO"), 1u);
  EXPECT_EQ(User(u"NEW"), u"n");
}

// A script that is damaged, cut short or another user's writes nothing.
TEST_F(ScriptRun, ImportRefusesADamagedCutOrForeignScriptWhole) {
  // Long enough for its bytes to go on over a second line.
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"Path", u"C:\\a;C:\\b;C:\\Program Files\\Something\\bin;D:\\tools",
                   RegType::ExpandString);
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"ZED", u"z");
  EXPECT_EQ(Run({u"--export", u"env.reg", u"--user"}), 0);
  const std::string whole(files[u"env.reg"].begin(), files[u"env.reg"].end());
  const std::size_t path = whole.find("\"Path\"=hex(2):");
  ASSERT_NE(path, std::string::npos);
  std::string foreign = whole;
  // The user named in the comment line no longer matches services.userName.
  foreign.replace(foreign.find("User: ann"), 9, "User: bob");
  struct Case {
    std::string text;
    std::u16string_view says;
  };
  // The first three cases cut the file at different points, the fourth inserts a junk line, and
  // the fifth names another user.
  const Case cases[] = {
      {whole.substr(0, path + 20), u"Line "},                  // inside Path's bytes
      {whole.substr(0, path + 18), u"Line "},                  // inside a byte
      {whole.substr(0, whole.find(",\\", path) + 2), u"Line "},  // at a continuation
      {whole.substr(0, path) + "x\r\n" + whole.substr(path), u"Line "},
      {foreign, u"'bob'"},
  };
  const std::size_t writes = registry.WriteCount();
  for (const Case& test : cases) {
    files[u"bad.reg"].assign(test.text.begin(), test.text.end());
    // Both merge and --replace must refuse with exit code 2 and exactly one error that names the
    // line or the foreign user.
    for (const Lines& line : {Lines{u"--import", u"bad.reg"}, Lines{u"--import", u"bad.reg", u"--replace"}}) {
      EXPECT_EQ(Run(line), 2) << test.text;
      ASSERT_EQ(errors.size(), 1u) << test.text;
      EXPECT_NE(errors[0].find(test.says), std::u16string::npos) << test.text;
    }
  }
  EXPECT_EQ(registry.WriteCount(), writes);
  EXPECT_TRUE(histories.empty());
  EXPECT_EQ(User(u"ZED"), u"z");
}

}  // namespace
}  // namespace zelkora::testing
