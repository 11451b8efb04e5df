// Restoring a registry script into the editor's trees, and the history each
// save keeps first.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/RestoreSummary.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptCodePages.h"
#include "doubles/ScriptedPrompts.h"
#include "model/Restore.h"
#include "system/Backup.h"
#include "system/RegScriptReader.h"
#include "editor/Editor.h"

namespace zelkora {
namespace {

using testing::FromLatin1;
using testing::ToLatin1;

RegValue Text(std::u16string name, std::u16string_view text, std::uint32_t type = RegType::String) {
  return {std::move(name), type, EncodeRegText(text)};
}

RestoreSource Source(std::vector<RegValue> system, std::vector<RegValue> user) {
  const std::vector<RegScriptSection> sections{{u"", std::u16string(kUserScriptKey), std::move(user)},
                                               {u"", std::u16string(kSystemScriptKey), std::move(system)}};
  return EnvironmentOfScript(ReadRegScript(WriteRegScript(sections, ToLatin1), FromLatin1));
}

struct Fixture {
  Fixture() {
    registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"Path", u"C:\\a;C:\\b", RegType::ExpandString);
    registry.SetDword(RegRoot::LocalMachine, Editor::kSystemKey, u"Number", 7);
    registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP", u"C:\\t");
  }

  std::unique_ptr<Editor> Start(EditorSystem system = {}) {
    system.readProcessVariable = [](std::u16string_view name) {
      return name == u"USERNAME" ? std::u16string(u"ann") : std::u16string();
    };
    auto editor = std::make_unique<Editor>(TreeServices{registry, fileSystem, prompts}, std::move(system), exclusions);
    editor->Start(true);
    return editor;
  }

  // Every value of both keys, raw, in the registry's order.
  std::vector<std::u16string> Stored() const {
    std::vector<std::u16string> lines;
    for (const auto& [root, key] : {std::pair{RegRoot::LocalMachine, Editor::kSystemKey},
                                    std::pair{RegRoot::CurrentUser, Editor::kUserKey}}) {
      for (const std::u16string& name : registry.GetValueNames(root, key)) {
        const RawRegValue raw = *registry.GetRaw(root, key, name);
        std::u16string line = name + u"=" + static_cast<char16_t>(u'0' + raw.type) + u":";
        for (const std::uint8_t byte : raw.bytes) line += static_cast<char16_t>(byte);
        lines.push_back(line);
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  MemoryRegistry registry;
  testing::FakeFileSystem fileSystem;
  testing::ScriptedPrompts prompts;
  TExclusions exclusions;
};

std::u16string Value(TETree& tree, std::u16string_view name) {
  const TreeNode* variable = tree.FindVariable(name);
  return variable == nullptr ? u"<none>" : tree.GetVariableValue(*variable);
}

// Every variable of the name, "value (read-only)" for the process's own,
// sorted.
std::vector<std::u16string> Twins(const TETree& tree, std::u16string_view name) {
  std::vector<std::u16string> found;
  for (const auto& variable : tree.Variables()) {
    if (!SameName(tree.GetVariableName(*variable), name)) continue;
    found.push_back(tree.GetVariableValue(*variable) + (tree.GetVariableReadOnly(*variable) ? u" (read-only)" : u""));
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Restore, APreviewNamesEachChangeAndTheRestoreIsOneUndoableStep) {
  Fixture fixture;
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"Gone", u"x");
  auto editor = fixture.Start();
  const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"path", u"C:\\a", RegType::ExpandString),
                                       Text(u"NEW", u"1"), {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                                      {Text(u"TEMP", u"C:\\t", RegType::ExpandString), Text(u"USERNAME", u"bob")});

  const RestorePreview preview = editor->PreviewRestore(source, u"ann");
  EXPECT_EQ(preview.system.added, std::vector<std::u16string>{u"NEW"});
  EXPECT_EQ(preview.system.changed, std::vector<std::u16string>{u"path"});
  EXPECT_TRUE(preview.system.removed.empty());
  // The DWORD is stored as it is in the script: nothing to do, nothing said.
  EXPECT_TRUE(preview.system.otherValues.empty());
  EXPECT_TRUE(preview.system.skipped.empty());
  EXPECT_EQ(preview.user.changed, std::vector<std::u16string>{u"TEMP"});
  EXPECT_EQ(preview.user.removed, std::vector<std::u16string>{u"Gone"});
  // The key's USERNAME is no read-only variable: it comes back beside the
  // process's own.
  EXPECT_EQ(preview.user.added, std::vector<std::u16string>{u"USERNAME"});
  EXPECT_TRUE(preview.user.skipped.empty());
  const std::u16string summary = RestoreSummary(preview);
  // Each change with what it is now and what it becomes: a split value
  // element by element, another whole.
  for (const std::u16string_view part :
       {u"Added: NEW\r\n        1\r\n", u"Removed: Gone\r\n        x\r\n",
        u"Changed: path\r\n        Name: Path, after restoring: path\r\n        Element 2 removed: C:\\b\r\n",
        u"Changed: TEMP\r\n        Type: String, after restoring: Expandable string\r\n"}) {
    EXPECT_NE(summary.find(part), std::u16string::npos) << std::string(part.begin(), part.end());
  }

  const auto editedSystem = editor->SystemTree().WriteSnapshot();
  const auto editedUser = editor->UserTree().WriteSnapshot();
  editor->Restore(source, u"ann");
  EXPECT_TRUE(editor->IsModified());
  TETree& sys = editor->SystemTree();
  TETree& user = editor->UserTree();
  EXPECT_EQ(Value(sys, u"Path"), u"C:\\a");
  EXPECT_EQ(sys.GetVariableName(*sys.FindVariable(u"Path")), u"path");
  EXPECT_EQ(Value(sys, u"NEW"), u"1");
  EXPECT_EQ(Value(user, u"Gone"), u"<none>");
  EXPECT_EQ(user.GetVariableType(*user.FindVariable(u"TEMP")), TRegDataType::rdExpandString);
  EXPECT_EQ(Twins(user, u"USERNAME"), (std::vector<std::u16string>{u"ann (read-only)", u"bob"}));

  editor->Undo();
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(editor->SystemTree().WriteSnapshot(), editedSystem);
  EXPECT_EQ(editor->UserTree().WriteSnapshot(), editedUser);
}

// What the script holds under a name replaces what the key holds there,
// whatever either's type: never a variable removed without its value written,
// and never a name both removed and left out.
TEST(Restore, AValueReplacesWhatTheKeyHoldsUnderItsNameWhateverTheTypes) {
  const RegValue multi{u"Path", RegType::MultiString, {'C', 0, ':', 0, 0, 0, 0, 0}};
  const RegValue one{u"FOO", RegType::Dword, {1, 0, 0, 0}};
  const RegValue eight{u"Number", RegType::Dword, {8, 0, 0, 0}};
  const RegValue blob{u"Blob", RegType::Binary, {1, 2, 3}};
  struct Case {
    std::vector<RegValue> user;
    std::vector<std::u16string> added, changed;
  };
  const RegValue path = Text(u"Path", u"C:\\p", RegType::ExpandString);
  const RegValue temp = Text(u"TEMP", u"C:\\t");
  const Case cases[] = {
      // Values of other types over the user's strings.
      {{temp, multi, one}, {}, {u"Path", u"FOO"}},
      // A string over a value of another type, and a new value.
      {{temp, path, Text(u"FOO", u"foo"), Text(u"Number", u"n"), blob}, {u"Blob"}, {u"Number"}},
      // A value of another type over another.
      {{temp, path, Text(u"FOO", u"foo"), eight}, {}, {u"Number"}},
  };
  for (const Case& test : cases) {
    Fixture fixture;
    fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"Path", u"C:\\p", RegType::ExpandString);
    fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"FOO", u"foo");
    fixture.registry.SetDword(RegRoot::CurrentUser, Editor::kUserKey, u"Number", 7);
    auto editor = fixture.Start();
    const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                                         {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                                        test.user);
    const RestorePreview preview = editor->PreviewRestore(source, u"ann");
    EXPECT_TRUE(preview.user.removed.empty());
    EXPECT_TRUE(preview.user.skipped.empty());
    EXPECT_EQ(preview.user.added, test.added);
    EXPECT_EQ(preview.user.changed, test.changed);
    editor->Restore(source, u"ann");
    EXPECT_TRUE(editor->IsModified());
    ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
    EXPECT_FALSE(editor->IsModified());
    for (const RegValue& value : test.user) {
      const auto stored = fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, value.name);
      ASSERT_TRUE(stored) << std::string(value.name.begin(), value.name.end());
      EXPECT_EQ(stored->type, value.type) << std::string(value.name.begin(), value.name.end());
      EXPECT_EQ(stored->bytes, value.bytes) << std::string(value.name.begin(), value.name.end());
    }
    EXPECT_FALSE(editor->PreviewRestore(source, u"ann").ChangesAnything());
  }
}

// Another program gives a name the restore writes a value: the save asks,
// and No keeps theirs.
TEST(Restore, AValueAnotherProgramWroteMeanwhileIsAskedAbout) {
  Fixture fixture;
  auto editor = fixture.Start();
  const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                                       {u"Number", RegType::Dword, {7, 0, 0, 0}},
                                       {u"Taken", RegType::Qword, {1, 0, 0, 0, 0, 0, 0, 0}}},
                                      {Text(u"TEMP", u"C:\\t")});
  editor->Restore(source, u"ann");
  fixture.registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"TAKEN", u"theirs");
  fixture.prompts.answer = ModalResult::No;
  EXPECT_EQ(editor->Save(), Editor::SaveOutcome::KeptTheirs);
  EXPECT_NE(fixture.prompts.shown.back().find(u"Taken"), std::u16string::npos);
  EXPECT_EQ(fixture.registry.GetText(RegRoot::LocalMachine, Editor::kSystemKey, u"Taken"), u"theirs");
}

// Embedded NULs and odd lengths come back byte for byte, and "modified"
// follows the bytes, not the text alone.
TEST(Restore, ValuesKeepEveryByte) {
  const std::vector<std::uint8_t> nine{'A', 0, 0, 0, 'B', 0, 0, 0, 7};
  const std::vector<std::uint8_t> three{'A', 0, 'B'};
  struct Case {
    RegValue value;
    bool inKey;  // the key holds the same text, written plainly
  };
  const Case cases[] = {
      {{u"NINE", RegType::String, nine}, false},
      {{u"NINE", RegType::String, nine}, true},
      {{u"THREE", RegType::ExpandString, three}, false},
      {{u"ONE", RegType::String, {7}}, false},
  };
  for (const Case& test : cases) {
    const std::string name(test.value.name.begin(), test.value.name.end());
    Fixture fixture;
    if (test.inKey) {
      fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, test.value.name,
                               DecodeRegText(test.value.bytes), test.value.type);
    }
    auto editor = fixture.Start();
    const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                                         {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                                        {Text(u"TEMP", u"C:\\t"), test.value});
    const RestorePreview preview = editor->PreviewRestore(source, u"ann");
    EXPECT_EQ(preview.user.ChangesAnything(), true) << name;
    if (test.inKey) {
      EXPECT_NE(RestoreSummary(preview).find(u"Stored data: 4 bytes, after restoring: 9 bytes"), std::u16string::npos)
          << name;
    }
    editor->Restore(source, u"ann");
    EXPECT_TRUE(editor->IsModified()) << name;
    ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved) << name;
    const auto stored = fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, test.value.name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(stored->bytes, test.value.bytes) << name;
    EXPECT_EQ(stored->type, test.value.type) << name;
    EXPECT_FALSE(editor->IsModified()) << name;
    EXPECT_FALSE(editor->PreviewRestore(source, u"ann").ChangesAnything()) << name;
  }
}

// Undo after a saved restore takes back everything it wrote, values of
// other types included, and says "modified" until a save has done so.
TEST(Restore, UndoingASavedRestoreTakesBackItsValuesOfOtherTypes) {
  const RegValue newDword{u"NEWDW", RegType::Dword, {7, 0, 0, 0}};
  const RegValue overTemp{u"TEMP", RegType::MultiString, {'x', 0, 0, 0, 0, 0}};
  for (const RegValue& value : {newDword, overTemp}) {
    const std::string name(value.name.begin(), value.name.end());
    Fixture fixture;
    auto editor = fixture.Start();
    const auto initial = fixture.Stored();
    editor->Restore(Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                            {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                           {Text(u"TEMP", u"C:\\t"), value}),
                    u"ann");
    ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved) << name;
    EXPECT_EQ(fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, value.name)->type, value.type) << name;
    EXPECT_FALSE(editor->IsModified()) << name;
    editor->Undo();
    EXPECT_TRUE(editor->IsModified()) << name;
    ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved) << name;
    EXPECT_EQ(fixture.Stored(), initial) << name;
    EXPECT_FALSE(editor->IsModified()) << name;
    editor->Redo();
    EXPECT_TRUE(editor->IsModified()) << name;
  }
}

// A save kept in another user's history restores only onto that user's
// variables; a script naming no user goes anywhere.
TEST(Restore, AnotherUsersSaveIsRestoredOnlyOntoThatUsersVariables) {
  Fixture fixture;
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"BOBS", u"b");
  const std::vector<std::uint8_t> bobs =
      WriteRegScript(ReadBackupSections(fixture.registry, EnvironmentBackupKeys(u"bob")), ToLatin1);
  fixture.registry.Open(RegRoot::CurrentUser, Editor::kUserKey, RegAccess::Full)->DeleteValue(u"BOBS");
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"ANNS", u"a");
  const RestoreSource source = EnvironmentOfScript(ReadRegScript(bobs, FromLatin1));
  EXPECT_EQ(source.userName, u"bob");
  auto editor = fixture.Start();

  const RestorePreview refused = editor->PreviewRestore(source, u"ann");
  EXPECT_FALSE(refused.user.ChangesAnything());
  ASSERT_FALSE(refused.ignored.empty());
  EXPECT_NE(refused.ignored.back().find(u"'bob'"), std::u16string::npos);
  EXPECT_NE(RestoreSummary(refused).find(u"'bob'"), std::u16string::npos);
  editor->Restore(source, u"ann");
  EXPECT_EQ(Value(editor->UserTree(), u"ANNS"), u"a");
  EXPECT_EQ(Value(editor->UserTree(), u"BOBS"), u"<none>");

  // The user tree showing Bob's variables takes them, whatever the case.
  EXPECT_EQ(editor->PreviewRestore(source, u"BOB").user.added, std::vector<std::u16string>{u"BOBS"});
  RestoreSource nobodys = source;
  nobodys.userName.clear();
  EXPECT_TRUE(editor->PreviewRestore(nobodys, u"ann").user.ChangesAnything());
}

TEST(Restore, AnUndoneRestoreWritesNoValuesOfOtherTypes) {
  for (const bool editAfterUndo : {false, true}) {
    Fixture fixture;
    auto editor = fixture.Start();
    editor->Restore(Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                            {u"Blob", RegType::Binary, {1}}},
                           {Text(u"TEMP", u"C:\\t")}),
                    u"ann");
    editor->Undo();
    if (editAfterUndo) editor->UserTree().UndoableAddVariable(u"X", u"1", TRegDataType::rdString, false);
    editor->Save();
    EXPECT_FALSE(fixture.registry.GetRaw(RegRoot::LocalMachine, Editor::kSystemKey, u"Blob")) << editAfterUndo;
  }
}

// The key's twin of a read-only variable is restored, previewed and saved
// like any other variable: the preview that lists nothing as removed removes
// nothing.
TEST(Restore, TheKeysTwinOfAReadOnlyVariableIsAVariableLikeAnyOther) {
  Fixture fixture;
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"USERNAME", u"stored");
  auto editor = fixture.Start();
  const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                                       {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                                      {Text(u"USERNAME", u"stored"), Text(u"TEMP", u"C:\\other")});
  const RestorePreview preview = editor->PreviewRestore(source, u"ann");
  EXPECT_TRUE(preview.user.removed.empty());
  EXPECT_TRUE(preview.user.added.empty());
  EXPECT_TRUE(preview.user.skipped.empty());
  EXPECT_EQ(preview.user.changed, std::vector<std::u16string>{u"TEMP"});

  editor->Restore(source, u"ann");
  EXPECT_EQ(Twins(editor->UserTree(), u"USERNAME"), (std::vector<std::u16string>{u"ann (read-only)", u"stored"}));
  EXPECT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"USERNAME"), u"stored");
  EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP"), u"C:\\other");

  // A script without it removes the twin, and says so first.
  const RestoreSource without = Source({}, {Text(u"TEMP", u"C:\\other")});
  EXPECT_EQ(editor->PreviewRestore(without, u"ann").user.removed, std::vector<std::u16string>{u"USERNAME"});
  editor->Restore(without, u"ann");
  editor->Save();
  EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"USERNAME"), std::nullopt);
  EXPECT_EQ(Twins(editor->UserTree(), u"USERNAME"), std::vector<std::u16string>{u"ann (read-only)"});
}

// Undo, Save, Redo, Save: what the restore writes follows the history, not
// the saves in between; the latest restore speaks for a name two carry.
TEST(Restore, ValuesOfOtherTypesFollowTheUndoHistoryAcrossSaves) {
  Fixture fixture;
  auto editor = fixture.Start();
  const auto script = [](std::uint8_t blob) {
    return Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                   {u"Number", RegType::Dword, {7, 0, 0, 0}}, {u"Blob", RegType::Binary, {blob}}},
                  {Text(u"TEMP", u"C:\\restored")});
  };
  editor->Restore(script(1), u"ann");
  editor->Undo();
  EXPECT_FALSE(editor->IsModified());
  editor->Save();
  EXPECT_FALSE(fixture.registry.GetRaw(RegRoot::LocalMachine, Editor::kSystemKey, u"Blob"));
  editor->Redo();
  EXPECT_TRUE(editor->IsModified());
  EXPECT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  EXPECT_FALSE(editor->IsModified());
  EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP"), u"C:\\restored");
  const auto blob = fixture.registry.GetRaw(RegRoot::LocalMachine, Editor::kSystemKey, u"Blob");
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->bytes, std::vector<std::uint8_t>{1});

  // Two restores in force that both carry a name: the later one is written,
  // without a warning about the earlier.
  fixture.registry.Open(RegRoot::LocalMachine, Editor::kSystemKey, RegAccess::Full)->DeleteValue(u"Blob");
  editor->ReloadTrees();
  editor->Restore(script(2), u"ann");
  editor->UserTree().UndoableAddVariable(u"X", u"1", TRegDataType::rdString, false);
  editor->Restore(script(3), u"ann");
  const std::size_t shown = fixture.prompts.shown.size();
  editor->Save();
  EXPECT_EQ(fixture.registry.GetRaw(RegRoot::LocalMachine, Editor::kSystemKey, u"Blob")->bytes,
            std::vector<std::uint8_t>{3});
  EXPECT_EQ(fixture.prompts.shown.size(), shown);
}

// A name Windows cannot carry is never restored; one already in the key
// stays as it is when the script has it too.
TEST(Restore, NamesWindowsCannotCarryAreLeftOut) {
  Fixture fixture;
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"old=", u"kept");
  auto editor = fixture.Start();
  const RestoreSource source = Source({Text(u"OS", u"Windows_NT"), Text(u"Path", u"C:\\a;C:\\b", RegType::ExpandString),
                                       {u"Number", RegType::Dword, {7, 0, 0, 0}}},
                                      {Text(u"TEMP", u"C:\\t"), Text(u"old=", u"other"), Text(u"new=", u"x"),
                                           {u"bin=", RegType::Binary, {1}}});
  const RestorePreview preview = editor->PreviewRestore(source, u"ann");
  EXPECT_EQ(preview.user.skipped, (std::vector<std::u16string>{u"old=", u"new=", u"bin="}));
  EXPECT_TRUE(preview.user.added.empty());
  EXPECT_TRUE(preview.user.removed.empty());
  EXPECT_FALSE(preview.ChangesAnything());
  editor->UserTree().UndoableAddVariable(u"Y", u"1", TRegDataType::rdString, false);
  editor->Restore(source, u"ann");
  EXPECT_EQ(Value(editor->UserTree(), u"old="), u"kept");
  EXPECT_EQ(Value(editor->UserTree(), u"new="), u"<none>");
  EXPECT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"old="), u"kept");
  EXPECT_FALSE(fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"new="));
  EXPECT_FALSE(fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"bin="));
}

TEST(Restore, KeysOutsideTheEnvironmentAndBrokenLinesAreReported) {
  const std::string script =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"A\"=\"1\"\r\n"
      "[hkey_current_user\\environment]\r\n\"B\"=\"2\"\r\n\"C\"=-\r\n";
  const RestoreSource source =
      EnvironmentOfScript(ReadRegScript({reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}, FromLatin1));
  EXPECT_FALSE(source.system.present);
  ASSERT_TRUE(source.user.present);
  EXPECT_EQ(source.user.values, std::vector<RegValue>{Text(u"B", u"2")});
  ASSERT_EQ(source.ignored.size(), 2u);
  EXPECT_EQ(source.ignored[0], u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Other");
  EXPECT_EQ(source.ignored[1].substr(0, 7), u"Line 7:");
}

// A value the exclusion list keeps whole, or one of a single element, reads
// as before and after; a split one as the elements added, removed and moved.
TEST(Restore, ThePreviewShowsEachValueChangeAsTheTreeShowsTheValue) {
  Fixture fixture;
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"WHOLE", u"a;b");
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"Path", u"C:\\x;C:\\y;C:\\z;C:\\w");
  fixture.exclusions.Add(u"WHOLE", false, true);
  auto editor = fixture.Start();
  const RestoreSource source = Source({}, {Text(u"TEMP", u"C:\\u"), Text(u"WHOLE", u"b;a"),
                                           Text(u"Path", u"C:\\z;C:\\x;C:\\w;C:\\new")});
  const std::u16string summary = RestoreSummary(editor->PreviewRestore(source, u"ann"));
  EXPECT_NE(summary.find(u"Changed: WHOLE\r\n        Now: a;b\r\n        After restoring: b;a\r\n"),
            std::u16string::npos)
      << std::string(summary.begin(), summary.end());
  // One element before and after: the value whole, too.
  EXPECT_NE(summary.find(u"Changed: TEMP\r\n        Now: C:\\t\r\n        After restoring: C:\\u\r\n"),
            std::u16string::npos)
      << std::string(summary.begin(), summary.end());
  EXPECT_NE(summary.find(u"Changed: Path\r\n"
                         u"        Element 4 added: C:\\new\r\n"
                         u"        Element 2 removed: C:\\y\r\n"
                         u"        Element 3 moved to 1: C:\\z\r\n"),
            std::u16string::npos)
      << std::string(summary.begin(), summary.end());
}

// A name that looks like data with a folded list, and a name no script can
// hold: a restore of the registry's own backup changes nothing.
TEST(Restore, AValueTheScriptCouldNotCarryIsNeverRemoved) {
  Fixture fixture;
  const std::u16string longText = u"line\r\n" + std::u16string(60, u'x');
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"x=hex", longText);
  fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"two\nlines", u"kept");
  std::vector<std::u16string> leftOut;
  const std::vector<std::uint8_t> backup =
      WriteRegScript(ReadBackupSections(fixture.registry, EnvironmentBackupKeys(u"ann")), ToLatin1, &leftOut);
  EXPECT_EQ(leftOut, std::vector<std::u16string>{u"two\nlines"});
  const auto initial = fixture.Stored();
  auto editor = fixture.Start();
  editor->UserTree().UndoableAddVariable(u"Added", u"1", TRegDataType::rdString, false);

  const RestoreSource source = EnvironmentOfScript(ReadRegScript(backup, FromLatin1));
  const RestorePreview preview = editor->PreviewRestore(source, u"ann");
  EXPECT_EQ(preview.user.removed, std::vector<std::u16string>{u"Added"});
  EXPECT_EQ(preview.user.kept, std::vector<std::u16string>{u"two\nlines"});
  EXPECT_TRUE(preview.user.changed.empty());
  const std::u16string summary = RestoreSummary(preview);
  EXPECT_NE(summary.find(u"two\nlines"), std::u16string::npos) << std::string(summary.begin(), summary.end());
  editor->Restore(source, u"ann");
  EXPECT_EQ(Value(editor->UserTree(), u"two\nlines"), u"kept");
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(fixture.Stored(), initial);
}

TEST(Restore, AVariableWhoseLineTheReaderLeftOutIsKept) {
  struct Case {
    const char* lines;  // of the user key
    std::vector<std::u16string> removed;
    std::vector<std::u16string> kept;
  };
  const Case cases[] = {
      {"\"Bad\"=-\r\n\"Gone\"=-\r\n", {u"Other"}, {u"Bad", u"Gone"}},
      {"\"Open=\"=\"x\"\r\n", {u"Bad", u"Gone", u"Other"}, {}},
  };
  for (const Case& test : cases) {
    Fixture fixture;
    for (const std::u16string_view name : {u"Bad", u"Gone", u"Other"}) {
      fixture.registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, name, u"x");
    }
    auto editor = fixture.Start();
    // The same name in the system key is no reason to keep it in the user's.
    const std::string script = std::string("REGEDIT4\r\n[") + "HKEY_CURRENT_USER\\Environment]\r\n\"TEMP\"=\"C:\\\\t\"\r\n" +
                               test.lines + "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment]\r\n"
                               "\"OS\"=\"Windows_NT\"\r\n\"Path\"=hex(2):43,3a,5c,61,3b,43,3a,5c,62,00\r\n\"Other\"=-\r\n";
    const RestoreSource source = EnvironmentOfScript(
        ReadRegScript({reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}, FromLatin1));
    const RestorePreview preview = editor->PreviewRestore(source, u"ann");
    EXPECT_EQ(preview.user.removed, test.removed) << test.lines;
    EXPECT_EQ(preview.user.kept, test.kept) << test.lines;
    EXPECT_TRUE(preview.system.removed.empty() && preview.system.kept.empty()) << test.lines;
    editor->Restore(source, u"ann");
    ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
    for (const std::u16string& name : test.kept) {
      EXPECT_EQ(fixture.registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, name), u"x") << test.lines;
    }
    for (const std::u16string& name : test.removed) {
      EXPECT_FALSE(fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, name)) << test.lines;
    }
  }
}

TEST(SaveHistory, AFailedHistoryWriteStopsTheSaveBeforeAnyWrite) {
  Fixture fixture;
  EditorSystem system;
  int calls = 0;
  system.recordHistory = [&calls](const std::vector<const TETree*>&) {
    ++calls;
    throw std::runtime_error("disk full");
  };
  auto editor = fixture.Start(std::move(system));
  const auto before = fixture.Stored();
  editor->Save();
  EXPECT_EQ(calls, 0) << "a save with nothing to write keeps no history";
  editor->UserTree().UndoableAddVariable(u"X", u"1", TRegDataType::rdString, false);
  EXPECT_THROW(editor->Save(), std::runtime_error);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fixture.Stored(), before);
  EXPECT_TRUE(editor->IsModified());
}

// Three saves, each kept in the history first; restoring the first entry
// and saving gives the registry as it was before the first save, and Undo
// before that save gives the edited trees back.
TEST(SaveHistory, RestoringTheFirstEntryAndSavingGivesTheFirstStateBack) {
  Fixture fixture;
  fixture.registry.SetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"Odd", RegType::Binary, {0xFF});
  std::vector<std::vector<std::uint8_t>> history;
  EditorSystem system;
  system.recordHistory = [&](const std::vector<const TETree*>& trees) {
    EXPECT_EQ(trees.size(), 2u);
    history.push_back(WriteRegScript(ReadBackupSections(fixture.registry, EnvironmentBackupKeys(u"ann")), ToLatin1));
  };
  auto editor = fixture.Start(std::move(system));
  const auto initial = fixture.Stored();

  TETree& sys = editor->SystemTree();
  TETree& user = editor->UserTree();
  user.UndoableAddVariable(u"Added", u"C:\\x;\u4e2d", TRegDataType::rdExpandString, false);
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  sys.ActivateNode(sys.FindVariable(u"OS"));
  sys.DeleteSelectedNodes();
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  user.UndoableReplaceVariable(u"TEMP", u"D:\\other", user.GetVariableType(*user.FindVariable(u"TEMP")));
  fixture.registry.SetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"Odd", RegType::Binary, {0xEE});
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  ASSERT_EQ(history.size(), 3u);
  const auto edited = std::pair{sys.WriteSnapshot(), user.WriteSnapshot()};

  editor->Restore(EnvironmentOfScript(ReadRegScript(history.front(), FromLatin1)), u"ann");
  editor->Undo();
  EXPECT_EQ(std::pair(sys.WriteSnapshot(), user.WriteSnapshot()), edited);
  editor->Redo();
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  // The binary value another program changed meanwhile stays theirs.
  EXPECT_EQ(fixture.registry.GetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"Odd")->bytes,
            std::vector<std::uint8_t>{0xEE});
  fixture.registry.SetRaw(RegRoot::CurrentUser, Editor::kUserKey, u"Odd", RegType::Binary, {0xFF});
  EXPECT_EQ(fixture.Stored(), initial);
}

}  // namespace
}  // namespace zelkora
