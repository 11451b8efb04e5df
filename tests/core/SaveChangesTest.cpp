// A save writes what the user changed and nothing else: untouched values
// keep their bytes, changes made by another program survive or are asked
// about, values of other types are never written over, and a key that could
// not be read whole is never saved.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/ExactValues.h"
#include "core/TreeFixture.h"
#include "dialogs/NewVariableRules.h"
#include "editor/Editor.h"

namespace zelkora::testing {
namespace {

constexpr RegRoot kRoot = RegRoot::CurrentUser;
constexpr std::u16string_view kKey = u"\\Environment";

using Bytes = std::vector<std::uint8_t>;

class SaveChanges : public TwoTrees {
 protected:
  Bytes Raw(std::u16string_view name) const {
    const std::optional<RawRegValue> raw = registry.GetRaw(kRoot, kKey, name);
    return raw ? raw->bytes : Bytes{0xEE};
  }
};

// Hostile data the tree cannot show as it is stored: a save of an unrelated
// change leaves each of them byte for byte.
TEST_F(SaveChanges, UntouchedValuesKeepTheirStoredBytes) {
  const struct {
    std::u16string_view name;
    std::uint32_t type;
    Bytes bytes;
  } cases[] = {
      {u"EMBEDDED_NUL", RegType::String, {'a', 0, 'b', 0, 0, 0, 'c', 0, 'd', 0, 0, 0}},
      {u"ODD_LENGTH", RegType::String, {'a', 0, 'b', 0, 0, 0, 'x'}},
      {u"EMPTY_DATA", RegType::String, {}},
      {u"NO_NUL", RegType::ExpandString, {'%', 0, 'A', 0, '%', 0}},
      {u"ONE_BYTE", RegType::ExpandString, {'z'}},
      {u"QUOTES", RegType::String, {'"', 0, 'a', 0, '"', 0, 'b', 0, 0, 0}},
  };
  for (const auto& c : cases) registry.SetRaw(kRoot, kKey, c.name, c.type, c.bytes);
  registry.SetText(kRoot, kKey, u"EDITED", u"old");
  user.LoadFromRegistry(kRoot, kKey);
  // Re-splitting every variable must not count as a change either.
  exclusions.Add(u"QUOTES", false, true);

  user.ActivateNode(&Elem(user, u"EDITED", 0));
  user.SetElement(u"new");
  EXPECT_TRUE(user.SaveToRegistry());

  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(Raw(c.name), c.bytes);
    EXPECT_EQ(registry.GetType(kRoot, kKey, c.name), c.type);
  }
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"EDITED"), u"new");
}

// Every tricky value survives a load, an edit of another element, a save,
// a re-split under a changed exclusion list and another save, byte for byte.
TEST_F(SaveChanges, ValuesComeBackExactlyThroughLoadSaveAndResplit) {
  const auto& values = ExactValues();
  for (std::size_t i = 0; i < values.size(); ++i) {
    registry.SetText(kRoot, kKey, u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i)), values[i].value);
  }
  registry.SetText(kRoot, kKey, u"EDITED", u"a;b");
  user.LoadFromRegistry(kRoot, kKey);
  user.ActivateNode(&Elem(user, u"EDITED", 1));
  user.SetElement(u"c");
  ASSERT_TRUE(user.SaveToRegistry());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::u16string name = u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(Elements(user, Var(user, name)), values[i].elements);
    exclusions.Add(name, false, true);
    exclusions.Remove(name);
    EXPECT_EQ(user.GetVariableValue(Var(user, name)), values[i].value);
    // An element added in front writes the whole value again. (A last
    // element with an unclosed quote takes no typed change.)
    user.ActivateNode(&Var(user, name));
    user.UndoableAddElement(u"!");
  }
  ASSERT_TRUE(user.SaveToRegistry());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::u16string name = u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    EXPECT_EQ(registry.GetText(kRoot, kKey, name), u"!;" + values[i].value);
  }
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"EDITED"), u"a;c");
}

// An installer adds to PATH while the window is open; the user edits
// another variable. The save keeps the installer's change, says that the key
// changed, asks nothing, and does not revert it on the next save either.
TEST_F(SaveChanges, OutsideChangesToUntouchedVariablesStay) {
  registry.SetText(kRoot, kKey, u"PATH", u"C:\\a");
  registry.SetText(kRoot, kKey, u"MINE", u"1");
  registry.SetText(kRoot, kKey, u"DROPPED", u"d");
  user.LoadFromRegistry(kRoot, kKey);
  registry.SetText(kRoot, kKey, u"PATH", u"C:\\a;C:\\installer");
  registry.SetText(kRoot, kKey, u"ADDED", u"by installer");

  user.ActivateNode(&Elem(user, u"MINE", 0));
  user.SetElement(u"2");
  user.ActivateNode(&Var(user, u"DROPPED"));
  user.DeleteSelectedNodes();
  TETree::PreparedSave second = user.PrepareSave();
  EXPECT_TRUE(second.OutsideChanges());
  EXPECT_TRUE(second.ConflictNames().empty());
  EXPECT_TRUE(second.Commit(false));
  EXPECT_TRUE(user.SaveToRegistry());

  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"PATH"), u"C:\\a;C:\\installer");
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"ADDED"), u"by installer");
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"MINE"), u"2");
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"DROPPED"), std::nullopt);
}

// The user and another program changed the same values: Yes writes mine,
// No keeps theirs (and the save says so), Cancel writes nothing at all.
TEST_F(SaveChanges, ConflictingChangesAreAskedAbout) {
  const struct {
    ModalResult answer;
    bool result;
    std::u16string_view path;
    std::u16string_view gone;  // deleted by me, changed by them
    std::optional<std::u16string_view> other;
  } cases[] = {
      {ModalResult::Yes, true, u"mine", u"", u"changed"},
      {ModalResult::No, false, u"theirs", u"theirs too", u"changed"},
      {ModalResult::Cancel, false, u"theirs", u"theirs too", u"unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    MemoryRegistry target;
    target.SetText(kRoot, kKey, u"PATH", u"loaded");
    target.SetText(kRoot, kKey, u"GONE", u"loaded");
    target.SetText(kRoot, kKey, u"OTHER", u"unchanged");
    ScriptedPrompts answers;
    answers.answer = c.answer;
    TETree tree({target, fileSystem, answers}, nullptr);
    tree.LoadFromRegistry(kRoot, kKey);
    tree.ActivateNode(&Elem(tree, u"PATH", 0));
    tree.SetElement(u"mine");
    tree.ActivateNode(&Var(tree, u"GONE"));
    tree.DeleteSelectedNodes();
    tree.ActivateNode(&Elem(tree, u"OTHER", 0));
    tree.SetElement(u"changed");
    target.SetText(kRoot, kKey, u"PATH", u"theirs");
    target.SetText(kRoot, kKey, u"GONE", u"theirs too");

    EXPECT_EQ(tree.SaveToRegistry(), c.result);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_NE(answers.shown[0].find(u"PATH, GONE"), std::u16string::npos);
    EXPECT_EQ(target.GetText(kRoot, kKey, u"PATH"), c.path);
    EXPECT_EQ(target.GetText(kRoot, kKey, u"GONE"),
              c.gone.empty() ? std::nullopt : std::optional<std::u16string>(c.gone));
    EXPECT_EQ(target.GetText(kRoot, kKey, u"OTHER"), c.other);
  }
}

// Names the locale would call equal are distinct in the registry: deleting
// or re-spelling one never touches the other.
TEST_F(SaveChanges, NamesMatchTheRegistryByItsOwnRule) {
  registry.SetText(kRoot, kKey, u"STRASSE", u"upper");
  registry.SetText(kRoot, kKey, u"straße", u"lower");
  registry.SetText(kRoot, kKey, u"windir", u"C:\\Windows");
  user.LoadFromRegistry(kRoot, kKey);
  user.AcceptEdit(Var(user, u"windir"), u"WINDIR");
  user.ActivateNode(&Var(user, u"straße"));
  user.DeleteSelectedNodes();
  ASSERT_TRUE(user.SaveToRegistry());
  EXPECT_EQ(registry.GetValueNames(kRoot, kKey), (std::vector<std::u16string>{u"STRASSE", u"WINDIR"}));
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"WINDIR"), u"C:\\Windows");

  registry.SetText(kRoot, kKey, u"straße", u"lower");
  user.LoadFromRegistry(kRoot, kKey);
  user.AcceptEdit(Var(user, u"straße"), u"Straße");
  ASSERT_TRUE(user.SaveToRegistry());
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"STRASSE"), u"upper");
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"Straße"), u"lower");
  EXPECT_EQ(registry.GetValueNames(kRoot, kKey).size(), 3u);
}

// A string is never written over a value of another type: renaming or
// adding onto such a name is refused, and a save whose name another
// program meanwhile gave to such a value writes nothing.
TEST_F(SaveChanges, ValuesOfOtherTypesAreNeverWrittenOver) {
  registry.SetDword(kRoot, kKey, u"Count", 7);
  registry.SetRaw(kRoot, kKey, u"List", RegType::MultiString, {'a', 0, 0, 0, 0, 0});
  registry.SetRaw(kRoot, kKey, u"Nothing", RegType::None, {});
  registry.SetRaw(kRoot, kKey, u"Wide", RegType::Qword, {1, 0, 0, 0, 0, 0, 0, 0});
  registry.SetText(kRoot, kKey, u"FOO", u"foo");
  user.LoadFromRegistry(kRoot, kKey);
  for (std::u16string_view name : {u"COUNT", u"list", u"Nothing", u"Wide"}) {
    EXPECT_TRUE(user.HasOtherTypeValue(name));
    EXPECT_EQ(NewVariableNameProblem(name, user), u"A value of another type already has this name");
    user.AcceptEdit(Var(user, u"FOO"), name);
    EXPECT_EQ(prompts.shown.back(), u"A value of another type already has this name");
  }
  EXPECT_TRUE(user.IsExist(u"FOO"));
  EXPECT_FALSE(user.HasOtherTypeValue(u"FOO"));

  user.UndoableAddVariable(u"NEW", u"n", TRegDataType::rdString, false);
  registry.SetDword(kRoot, kKey, u"NEW", 1);
  EXPECT_THROW(user.SaveToRegistry(), TreeSaveError);
  EXPECT_EQ(registry.GetDword(kRoot, kKey, u"NEW"), 1u);
  EXPECT_EQ(registry.WriteCount(), 0u);
}

// Windows gives no program a variable beyond 32767 characters, counted as
// the program gets it: expanded, and a search path after the system's.
TEST_F(SaveChanges, AValueNoProgramCouldBeGivenIsRefusedWithItsLength) {
  const struct {
    std::u16string_view name;
    std::u16string value;
    TRegDataType type;
    std::u16string systemValue;
    std::optional<std::u16string> refusedLength;
  } cases[] = {
      {u"FOO", std::u16string(32767, u'f'), TRegDataType::rdString, u"", std::nullopt},
      {u"FOO", std::u16string(32768, u'f'), TRegDataType::rdString, u"", u"32768"},
      {u"X", u"%BIG%;%BIG%", TRegDataType::rdExpandString, std::u16string(20000, u'b'), u"32768"},
      {u"X", u"%BIG%", TRegDataType::rdExpandString, std::u16string(20000, u'b'), std::nullopt},
      {u"Path", std::u16string(20000, u'p'), TRegDataType::rdString, std::u16string(12767, u's'), u"32768"},
      {u"PathExt", std::u16string(20000, u'p'), TRegDataType::rdString, std::u16string(12767, u's'), std::nullopt},
  };
  registry.CreateKey(kRoot, kKey);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + " of " + std::to_string(c.value.size()));
    sys.Clear();
    sys.AddVariable(u"BIG", c.systemValue, TRegDataType::rdString, false);
    sys.AddVariable(c.name, c.systemValue, TRegDataType::rdString, false);
    user.LoadFromRegistry(kRoot, kKey);
    user.UndoableAddVariable(c.name, c.value, c.type, false);
    if (!c.refusedLength) {
      EXPECT_NO_THROW(user.SaveToRegistry());
      EXPECT_TRUE(registry.GetText(kRoot, kKey, c.name));
      registry.Open(kRoot, kKey, RegAccess::Full)->DeleteValue(c.name);
      continue;
    }
    try {
      user.SaveToRegistry();
      ADD_FAILURE() << "saved";
    } catch (const TreeSaveError& error) {
      EXPECT_NE(error.Message().find(*c.refusedLength), std::u16string::npos);
    }
    EXPECT_FALSE(registry.GetText(kRoot, kKey, c.name));
  }
}

// A listing that fails part way must not pass for the whole key.
TEST_F(SaveChanges, AKeyThatCannotBeReadWholeIsNeverSaved) {
  registry.SetText(kRoot, kKey, u"PATH", u"C:\\a");
  registry.FailListing(kRoot, kKey);
  user.LoadFromRegistry(kRoot, kKey);
  EXPECT_EQ(Dump(user), u"");
  EXPECT_FALSE(user.LoadError().empty());

  registry.SetText(kRoot, kKey, u"OTHER", u"o");
  user.LoadFromRegistry(kRoot, kKey);
  EXPECT_FALSE(user.LoadError().empty());  // for the rest of the run

  TETree fresh({registry, fileSystem, prompts}, nullptr);
  fresh.UndoableAddVariable(u"NEW", u"n", TRegDataType::rdString, false);
  fresh.LoadFromRegistry(kRoot, u"\\Missing");
  registry.CreateKey(kRoot, u"\\Missing");
  registry.FailListing(kRoot, u"\\Missing");
  fresh.AddVariable(u"NEW", u"n", TRegDataType::rdString, false);
  EXPECT_THROW(fresh.SaveToRegistry(), TreeSaveError);
  EXPECT_EQ(registry.WriteCount(), 0u);
  EXPECT_EQ(registry.GetText(kRoot, kKey, u"PATH"), u"C:\\a");
}

TEST(EditorSave, AScopeThatFailedToLoadIsNotSavedAndSaysSo) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"SYS", u"s");
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"USR", u"u");
  registry.FailListing(RegRoot::LocalMachine, Editor::kSystemKey);
  FakeFileSystem fileSystem;
  ScriptedPrompts prompts;
  TExclusions exclusions;
  Editor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
  editor.Start(true);
  EXPECT_FALSE(editor.CanSave(editor.SystemTree()));
  EXPECT_TRUE(editor.CanSave(editor.UserTree()));
  EXPECT_FALSE(editor.Notice().empty());

  editor.SystemTree().AddVariable(u"X", u"x", TRegDataType::rdString, false);
  editor.EnterTree(editor.UserTree());
  editor.UserTree().UndoableAddVariable(u"NEW", u"n", TRegDataType::rdString, false);
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, Editor::kSystemKey, u"SYS"), u"s");
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, Editor::kSystemKey, u"X"), std::nullopt);
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"NEW"), u"n");
}

// Undo past the save, then a new change: the saved state is gone from the
// history, so no later position may count as saved.
TEST(EditorSave, ANewChangeAfterUndoingPastTheSaveStaysModified) {
  MemoryRegistry registry;
  registry.CreateKey(RegRoot::LocalMachine, Editor::kSystemKey);
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"A", u"1");
  FakeFileSystem fileSystem;
  ScriptedPrompts prompts;
  TExclusions exclusions;
  Editor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
  editor.Start(true);
  TETree& user = editor.UserTree();
  editor.EnterTree(user);
  const auto change = [&](std::u16string_view text) {
    user.ActivateNode(user.FindVariable(u"A")->Children()[0].get());
    user.SetElement(text);
  };
  change(u"2");
  change(u"3");
  editor.Save();
  EXPECT_FALSE(editor.IsModified());
  editor.Undo();
  editor.Undo();
  change(u"4");  // the position now equals the saved one, but not the state
  EXPECT_TRUE(editor.IsModified());
  editor.Undo();
  EXPECT_TRUE(editor.IsModified());
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"A"), u"3");
}


// The editor over a user key, with prompts that let a test act while a
// question is open, as another program may.
class EditorSaves : public ::testing::Test {
 protected:
  class PromptsWithAction : public ScriptedPrompts {
   public:
    ModalResult AskYesNoCancel(std::u16string_view text) override {
      if (whileAsked) std::exchange(whileAsked, nullptr)();
      return ScriptedPrompts::AskYesNoCancel(text);
    }
    std::function<void()> whileAsked;
  };

  EditorSaves() {
    registry.CreateKey(RegRoot::LocalMachine, Editor::kSystemKey);
    for (const char16_t* name : {u"A", u"B", u"C"}) registry.SetText(kRoot, Editor::kUserKey, name, u"1");
    editor.Start(true);
    editor.EnterTree(editor.UserTree());
  }

  void Change(std::u16string_view name, std::u16string_view text) {
    TETree& user = editor.UserTree();
    user.ActivateNode(Var(user, name).Children()[0].get());
    user.SetElement(text);
  }
  std::optional<std::u16string> Stored(std::u16string_view name) const {
    return registry.GetText(kRoot, Editor::kUserKey, name);
  }
  void SetOutside(std::u16string_view name, std::u16string_view text) {
    registry.SetText(kRoot, Editor::kUserKey, name, text);
  }

  MemoryRegistry registry;
  FakeFileSystem fileSystem;
  PromptsWithAction prompts;
  TExclusions exclusions;
  Editor editor{{registry, fileSystem, prompts}, EditorSystem{}, exclusions};
};

// Keeping another program's value writes the rest: from then on the window
// is modified exactly while the trees differ from what was last loaded or
// written, at every undo position.
TEST_F(EditorSaves, AfterKeepingTheirsTheWindowIsModifiedWhileItDiffersFromTheKey) {
  Change(u"A", u"2");
  Change(u"B", u"2");
  SetOutside(u"B", u"theirs");
  prompts.answer = ModalResult::No;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
  EXPECT_EQ(Stored(u"A"), u"2");
  EXPECT_EQ(Stored(u"B"), u"theirs");
  EXPECT_TRUE(editor.IsModified());
  editor.Undo();
  EXPECT_TRUE(editor.IsModified());  // B=1 shown, B=theirs in the key
  editor.Undo();
  EXPECT_TRUE(editor.IsModified());  // A=1 shown, A=2 written
  editor.Redo();
  Change(u"B", u"theirs");
  EXPECT_FALSE(editor.IsModified());  // the window now shows what the key holds
  prompts.shown.clear();
  editor.Undo();
  prompts.answer = ModalResult::Cancel;
  EXPECT_FALSE(editor.CloseQuery(false));
  EXPECT_EQ(prompts.shown.size(), 1u);
}

// Undoing past a kept value leaves the window showing something the key does
// not hold: that is modified, and saving it asks again before writing over
// the other program's value.
TEST_F(EditorSaves, UndoAfterKeepingTheirsIsModifiedAndItsSaveAsksFirst) {
  Change(u"A", u"b");
  SetOutside(u"A", u"c");
  prompts.answer = ModalResult::No;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
  editor.Undo();
  EXPECT_TRUE(editor.IsModified());
  prompts.shown.clear();
  prompts.answer = ModalResult::No;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
  EXPECT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(Stored(u"A"), u"c");
  prompts.answer = ModalResult::Yes;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(Stored(u"A"), u"1");
  EXPECT_FALSE(editor.IsModified());
}

// Recording the history may warn and wait for the user; a value another
// program writes meanwhile is read before anything is written over it.
TEST(EditorSave, AValueWrittenWhileTheHistoryIsRecordedIsAskedAboutFirst) {
  MemoryRegistry registry;
  registry.CreateKey(RegRoot::LocalMachine, Editor::kSystemKey);
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"FOO", u"C:\\a");
  FakeFileSystem fileSystem;
  ScriptedPrompts prompts;
  TExclusions exclusions;
  EditorSystem system;
  int histories = 0;
  system.recordHistory = [&](const std::vector<const TETree*>&) {
    if (histories++ == 0) registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"FOO", u"THEIRS;C:\\new");
  };
  Editor editor({registry, fileSystem, prompts}, system, exclusions);
  editor.Start(true);
  TETree& user = editor.UserTree();
  editor.EnterTree(user);
  user.ActivateNode(user.FindVariable(u"FOO")->Children()[0].get());
  user.SetElement(u"C:\\mine");
  prompts.answer = ModalResult::No;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
  EXPECT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(histories, 2);
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"FOO"), u"THEIRS;C:\\new");
}

// What another program does while the conflict question is open is read
// after the answer: a value the answer did not cover asks again, and No
// keeps every value of theirs.
TEST_F(EditorSaves, TheKeyIsReadAgainAfterTheConflictQuestion) {
  struct Case {
    const char* what;
    std::u16string_view duringQuestion;  // the value another program changes then
    std::size_t questions;
  };
  for (const Case& c : {Case{"an untouched value", u"C", 1}, Case{"one I changed too", u"B", 2},
                        Case{"the conflict again", u"A", 2}}) {
    SCOPED_TRACE(c.what);
    for (const char16_t* name : {u"A", u"B", u"C"}) SetOutside(name, u"1");
    editor.ReloadTrees();
    Change(u"A", u"mine");
    Change(u"B", u"mine");
    SetOutside(u"A", u"theirs");
    prompts.shown.clear();
    prompts.answer = ModalResult::No;
    prompts.whileAsked = [&] { SetOutside(c.duringQuestion, u"later"); };
    EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
    EXPECT_EQ(prompts.shown.size(), c.questions);
    EXPECT_EQ(Stored(u"A"), c.duringQuestion == u"A" ? u"later" : u"theirs");
    EXPECT_EQ(Stored(u"B"), c.duringQuestion == u"B" ? u"later" : u"mine");
    EXPECT_EQ(Stored(u"C"), c.duringQuestion == u"C" ? u"later" : u"1");
  }
}

// A variable the user deleted that another program deleted (or replaced by
// another type) first: nothing to write, and nothing left to save.
TEST_F(EditorSaves, ADeleteAnotherProgramMadeFirstLeavesNothingToSave) {
  for (const char16_t* name : {u"A", u"B"}) {
    editor.UserTree().ActivateNode(&Var(editor.UserTree(), name));
    editor.UserTree().DeleteSelectedNodes();
  }
  registry.Open(kRoot, Editor::kUserKey, RegAccess::Full)->DeleteValue(u"A");
  registry.SetDword(kRoot, Editor::kUserKey, u"B", 5);
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_EQ(registry.GetDword(kRoot, Editor::kUserKey, u"B"), 5u);
}

// A new spelling written where another program deleted the old one is
// stored under the new spelling: nothing is left to save.
TEST_F(EditorSaves, ARespelledVariableAnotherProgramDeletedIsStoredAsWritten) {
  editor.UserTree().AcceptEdit(Var(editor.UserTree(), u"A"), u"a");
  registry.Open(kRoot, Editor::kUserKey, RegAccess::Full)->DeleteValue(u"A");
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(registry.GetValueNames(kRoot, Editor::kUserKey), (std::vector<std::u16string>{u"B", u"C", u"a"}));
  EXPECT_FALSE(editor.IsModified());
}

// A rename is one change: kept whole, or written whole.
TEST_F(EditorSaves, ARenameOntoANameAnotherProgramTookIsWrittenWholeOrNotAtAll) {
  for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    registry.Open(kRoot, Editor::kUserKey, RegAccess::Full)->DeleteValue(u"D");
    editor.ReloadTrees();
    editor.UserTree().AcceptEdit(Var(editor.UserTree(), u"A"), u"D");
    SetOutside(u"D", u"theirs");
    prompts.answer = answer;
    editor.Save();
    if (answer == ModalResult::No) {
      EXPECT_EQ(Stored(u"A"), u"1");
      EXPECT_EQ(Stored(u"D"), u"theirs");
      EXPECT_TRUE(editor.IsModified());
    } else {
      EXPECT_EQ(Stored(u"A"), std::nullopt);
      EXPECT_EQ(Stored(u"D"), u"1");
      EXPECT_FALSE(editor.IsModified());
    }
    SetOutside(u"A", u"1");
  }

  // Renamed, saved, renamed again: the second rename pairs with the name
  // the first one stored, and a conflict on that name keeps both.
  editor.ReloadTrees();
  editor.UserTree().AcceptEdit(Var(editor.UserTree(), u"A"), u"E");
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  editor.UserTree().AcceptEdit(Var(editor.UserTree(), u"E"), u"F");
  SetOutside(u"E", u"theirs");
  prompts.answer = ModalResult::No;
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::KeptTheirs);
  EXPECT_EQ(Stored(u"E"), u"theirs");
  EXPECT_EQ(Stored(u"F"), std::nullopt);
}

// A name Windows cannot carry that is already in the key is shown with an
// error and never written, unless renamed (or deleted).
TEST_F(EditorSaves, AStoredNameWindowsCannotCarryIsNeverRewritten) {
  registry.SetTextWithoutNul(kRoot, Editor::kUserKey, u"bad=", u"odd bytes");
  editor.ReloadTrees();
  TETree& user = editor.UserTree();
  TreeNode& bad = Var(user, u"bad=");
  EXPECT_TRUE(user.GetDisplay(bad).errorMark);
  EXPECT_NE(user.GetHint(bad).find(u"\"=\""), std::u16string::npos);

  Change(u"A", u"2");
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_EQ(registry.GetRaw(kRoot, Editor::kUserKey, u"bad=")->bytes,
            (Bytes{'o', 0, 'd', 0, 'd', 0, ' ', 0, 'b', 0, 'y', 0, 't', 0, 'e', 0, 's', 0}));

  Change(u"bad=", u"changed");
  Change(u"A", u"3");
  EXPECT_THROW(editor.Save(), TreeSaveError);
  EXPECT_EQ(Stored(u"A"), u"2");
  editor.Undo();
  editor.Undo();
  user.AcceptEdit(Var(user, u"bad="), u"GOOD");
  EXPECT_EQ(editor.Save(), Editor::SaveOutcome::Saved);
  EXPECT_FALSE(registry.GetRaw(kRoot, Editor::kUserKey, u"bad="));
  EXPECT_EQ(Stored(u"GOOD"), u"odd bytes");
}

}  // namespace
}  // namespace zelkora::testing
