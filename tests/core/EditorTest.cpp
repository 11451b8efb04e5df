/*
 * Runs the editor on an in-memory registry, a fake file system and scripted prompts, holding a
 * system key and a user key. One test checks that a confirmed delete acts on the tree and names
 * the element it asked about. Others check how each answer to refresh, save at close, exit at
 * close, delete and restart affects the kept edit, the registry and the close result. Further
 * tests check where the focus lands after a start and a refresh, and that FormatText fills its
 * placeholders in one pass.
 */
#include "editor/Editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "i18n/Translate.h"

namespace zelkora {
namespace {

// Answers Yes, but moves the focus to another tree first, as a dialog
// closing over the window may.
class FocusMovingPrompts : public testing::ScriptedPrompts {
 public:
  // Runs onAsk before the scripted answer, so a test can move the focus while the question is
  // open.
  ModalResult AskYesNo(std::u16string_view text) override {
    if (onAsk) onAsk();
    return ScriptedPrompts::AskYesNo(text);
  }
  std::function<void()> onAsk;
};

TEST(Editor, ConfirmedDeleteActsOnTheTreeItAskedAbout) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"SysVar", u"x");
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"PATH", u"%systemroot%\\bin;C:\\b");
  testing::FakeFileSystem fileSystem;
  FocusMovingPrompts prompts;
  TExclusions exclusions;
  Editor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
  editor.Start(true);

  // An element whose text holds "%s"-like references is named as it is.
  TETree& user = editor.UserTree();
  editor.EnterTree(user);
  user.ActivateNode(user.FindVariable(u"PATH")->Children()[0].get());
  editor.DeleteFocused(true);
  // The element's own %systemroot% appears literally in the question, so the element text is not
  // read as placeholders.
  EXPECT_EQ(prompts.shown.back(), u"Are you sure you want to delete value '%systemroot%\\bin' from the variable 'PATH'?");
  EXPECT_EQ(user.GetVariableValue(*user.FindVariable(u"PATH")), u"C:\\b");

  TETree& sys = editor.SystemTree();
  editor.EnterTree(sys);
  sys.ActivateNode(sys.FindVariable(u"SysVar"));
  // The focus moves to the user tree during the question, yet the delete must still remove SysVar.
  prompts.onAsk = [&] { editor.EnterTree(user); };
  editor.DeleteFocused(true);
  EXPECT_FALSE(sys.IsExist(u"SysVar"));
  EXPECT_TRUE(user.IsExist(u"PATH"));
}

// Every question of the editor and every answer a box can give: only the
// answer that names the loss may throw an edit away; the close box (Cancel)
// and Escape keep it.
TEST(Editor, OnlyTheAnswerThatNamesTheLossLosesAnEdit) {
  enum class Question { Refresh, SaveAtClose, ExitAtClose, Delete };
  struct Case {
    Question question;
    ModalResult answer;
    bool editKept;      // the deleted variable stays deleted in memory
    bool saved;         // ... and in the registry
    bool windowCloses;  // the close query's answer
  };
  using A = ModalResult;
  using Q = Question;
  // For Refresh and Delete, Yes is the answer that loses the edit. For the save question, only
  // Cancel keeps the window open.
  const Case cases[] = {
      {Q::Refresh, A::Yes, false, false, false},    {Q::Refresh, A::No, true, false, false},
      {Q::Refresh, A::Cancel, true, false, false},  {Q::SaveAtClose, A::Yes, true, true, true},
      {Q::SaveAtClose, A::No, true, false, true},   {Q::SaveAtClose, A::Cancel, true, false, false},
      {Q::ExitAtClose, A::No, true, false, false},  {Q::ExitAtClose, A::Cancel, true, false, false},
      {Q::Delete, A::Yes, false, false, false},     {Q::Delete, A::No, true, false, false},
      {Q::Delete, A::Cancel, true, false, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.question)) + " answered " +
                             std::to_string(static_cast<int>(c.answer));
    MemoryRegistry registry;
    registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP", u"C:\\Temp");
    testing::FakeFileSystem fileSystem;
    testing::ScriptedPrompts prompts;
    TExclusions exclusions;
    Editor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
    editor.Start(true);
    TETree& user = editor.UserTree();
    editor.EnterTree(user);
    user.ActivateNode(user.FindVariable(u"TEMP"));
    // Each case builds its own registry and editor, so no answer leaks into the next.
    prompts.answer = c.answer;
    bool closes = false;
    switch (c.question) {
      case Q::Delete:
        // Here the edit in question is the delete itself: kept means not done.
        editor.DeleteFocused(true);
        EXPECT_EQ(user.IsExist(u"TEMP"), c.editKept) << what;
        continue;
      case Q::Refresh:
        // The unconfirmed delete asks nothing, so the single prompt counted below is the question
        // under test.
        editor.DeleteFocused(false);
        editor.Refresh();
        break;
      case Q::SaveAtClose:
        editor.DeleteFocused(false);
        closes = editor.CloseQuery(false);
        break;
      case Q::ExitAtClose:
        editor.DeleteFocused(false);
        closes = editor.CloseQuery(true);
        break;
    }
    EXPECT_EQ(prompts.shown.size(), 1u) << what;
    EXPECT_EQ(!user.IsExist(u"TEMP"), c.editKept) << what;
    // TEMP missing from the registry means the save happened.
    EXPECT_EQ(!registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP"), c.saved) << what;
    EXPECT_EQ(closes, c.windowCloses) << what;
  }
}

TEST(Editor, RestartGoesOnlyWhenTheChangesAreSavedOrGivenUp) {
  using A = ModalResult;
  struct Case {
    const char* what;
    bool modified;
    A answer;
    bool saveFails;
    bool restarts;
    bool saved;
  };
  const Case cases[] = {
      {"clean: no question", false, A::Cancel, false, true, false},
      {"Yes saves first", true, A::Yes, false, true, true},
      {"No gives the changes up", true, A::No, false, true, false},
      {"Cancel stays", true, A::Cancel, false, false, false},
      {"a failed save stays", true, A::Yes, true, false, false},
  };
  for (const Case& c : cases) {
    MemoryRegistry registry;
    registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    testing::FakeFileSystem fileSystem;
    testing::ScriptedPrompts prompts;
    TExclusions exclusions;
    Editor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
    editor.Start(true);
    if (c.modified) {
      TETree& user = editor.UserTree();
      editor.EnterTree(user);
      user.ActivateNode(user.FindVariable(u"TEMP"));
      editor.DeleteFocused(false);
    }
    prompts.answer = c.answer;
    // Fails from the next write on, which is the first write of the save.
    if (c.saveFails) registry.FailWritesFrom(registry.WriteCount() + 1);
    bool restarts = false;
    if (c.saveFails) {
      // The save error propagates out of ReadyToRestart, so restarts stays false.
      EXPECT_ANY_THROW(editor.ReadyToRestart()) << c.what;
    } else {
      restarts = editor.ReadyToRestart();
    }
    EXPECT_EQ(restarts, c.restarts) << c.what;
    EXPECT_EQ(prompts.shown.size(), c.modified ? 1u : 0u) << c.what;
    if (c.modified) {
      EXPECT_EQ(prompts.shown[0], u"All changes will be lost after switching user\r\nDo you want to save the changes?")
          << c.what;
    }
    EXPECT_EQ(!registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP"), c.saved) << c.what;
    // Answering No restarts without saving, and the editor still counts as modified.
    EXPECT_EQ(editor.IsModified(), c.modified && !c.saved) << c.what;
  }
}

// A start focuses the top of each tree, not the variable added last; a
// refresh keeps the place (expanded variables, focused node).
TEST(Editor, StartFocusesTheTopAndRefreshKeepsThePlace) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"PATH", u"C:\\a;C:\\b;C:\\c");
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP", u"C:\\t");
  testing::FakeFileSystem fileSystem;
  testing::ScriptedPrompts prompts;
  TExclusions exclusions;
  EditorSystem system;
  // Only USERNAME gets a value; every other name reads as empty.
  system.readProcessVariable = [](std::u16string_view name) {
    return name == u"USERNAME" ? std::u16string(u"ann") : std::u16string();
  };
  Editor editor({registry, fileSystem, prompts}, system, exclusions);
  editor.Start(true);
  TETree& user = editor.UserTree();
  // PATH sorts before TEMP, so the top row is PATH and not the variable added last.
  EXPECT_EQ(user.GetFocusedNode(), user.GetFirstVisible());
  EXPECT_EQ(user.GetVariableName(*user.GetFocusedNode()), u"PATH");
  EXPECT_EQ(editor.SystemTree().GetFocusedNode(), editor.SystemTree().GetFirstVisible());

  editor.EnterTree(user);
  user.SetExpanded(*user.FindVariable(u"PATH"), true);
  user.ActivateNode(user.FindVariable(u"PATH")->Children()[2].get());
  // C:\new now comes first, so index 2 would be C:\b, and the focus must follow the text C:\c.
  registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"PATH", u"C:\\new;C:\\a;C:\\b;C:\\c");
  editor.Refresh();
  const TreeNode* path = user.FindVariable(u"PATH");
  EXPECT_EQ(user.GetVariableValue(*path), u"C:\\new;C:\\a;C:\\b;C:\\c");
  EXPECT_TRUE(path->IsExpanded());
  ASSERT_NE(user.GetFocusedNode(), nullptr);
  EXPECT_EQ(user.GetElement(*user.GetFocusedNode()), u"C:\\c");
  EXPECT_FALSE(user.FindVariable(u"TEMP")->IsExpanded());
}

TEST(Translate, FormatTextFillsPlaceholdersInOnePass) {
  struct Case {
    std::u16string_view templ;
    std::initializer_list<std::u16string_view> arguments;
    std::u16string expected;
  };
  // Inserted text is not scanned again for placeholders. A placeholder without an argument stays
  // as written, and extra arguments are dropped; "%s%s" with a, b, c gives "ab".
  const Case cases[] = {
      {u"value '%s' from '%s'", {u"%s and %s", u"PATH"}, u"value '%s and %s' from 'PATH'"},
      {u"'%s' and '%s'", {u"one"}, u"'one' and '%s'"},
      {u"no placeholder", {u"x"}, u"no placeholder"},
      {u"%s%s", {u"a", u"b", u"c"}, u"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.templ, c.arguments), c.expected);
}

}  // namespace
}  // namespace zelkora
