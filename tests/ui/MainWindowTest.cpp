/*
 * Drives the real main window over an in-memory registry, a fake file system and scripted prompts.
 * It checks which commands are enabled, saving with undo, refresh and close questions, option
 * storage in the registry or an ini file, language and skin switching with mirrored layout,
 * backups, the elevated restart, bar painting and dialog texts. Each test builds the window
 * through Open, which passes the fixture's services and runs FinishStart. The test then calls
 * RunCommand and OnIdle directly and sends messages to the controls, with Pump running whatever
 * those post. A modal dialog that a command opens is answered by a handler given to
 * WhenDialogOpens before the command runs. LanguageTest puts English and the default skin back
 * after each test, because both are process-wide.
 */
#include "ui/MainWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "i18n/LanguageSelection.h"
#include "i18n/Languages.h"
#include "i18n/Translate.h"
#include "platform/ResourceCatalogues.h"
#include "platform/SingleInstance.h"
#include "platform/WideText.h"
#include "platform/IniFileWin.h"
#include "kit/SkinColours.h"
#include "editor/Skins.h"
#include "ui/MenuKey.h"

namespace zelkora::ui {
namespace {

using testing::FakeFileSystem;

using testing::ScriptedPrompts;
using C = CommandId;

// The user scope's key, relative to the current-user root.
constexpr std::u16string_view kUserKey = u"\\Environment";
// The system scope's key, relative to the local-machine root.
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Switching the error mode can be made to fail as an allocation does.
class StarvedFileSystem : public FakeFileSystem {
 public:
  // When `starved` is set, the switch throws std::bad_alloc instead of going to the fake, so the
  // probe that calls it fails as an allocation would.
  void EnterErrorMode() override {
    if (starved) throw std::bad_alloc();
    FakeFileSystem::EnterErrorMode();
  }
  // Set and cleared by a test between ticks; false leaves the fake unchanged.
  bool starved = false;
};

// The main window over an in-memory registry, its prompts answered by script.
class MainWindowTest : public ::testing::Test {
 protected:
  // PATH gets three elements as an expandable string. Only C:\a exists, so C:\b and C:\c are
  // missing paths, which is what the "middle element (missing path)" case relies on.
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;C:\\b;C:\\c", RegType::ExpandString);
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"ComSpec", u"C:\\cmd.exe");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\a");
  }
  void TearDown() override { window.reset(); }

  // `writeAccess` false makes the system scope read-only.
  void Open(bool writeAccess = true) {
    // The environment lookup answers "tester" for USERNAME only. The tests treat that variable as
    // a read-only one shown in the user tree, and the save must not write it.
    MainWindowServices services{registry, fileSystem, prompts,
                                [](std::u16string_view name) {
                                  return name == u"USERNAME" ? std::u16string(u"tester") : std::u16string();
                                },
                                [this] { ++broadcasts; }, writeAccess, iniPath};
    // These callbacks are copied at Open, so a test must set `runElevated` or `chooseBackupFile`
    // before it opens the window.
    services.runElevated = runElevated;
    services.chooseBackupFile = chooseBackupFile;
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    Pump();
  }

  // Dispatches only the messages already queued for this thread and never waits, so a timer that
  // has not fired yet does not run.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Focuses `view` and the node of `name` (and its element `element`).
  void Select(TreeView& view, std::u16string_view name, int element = -1) {
    // The focus is set and pumped before the node changes, so the view's focus handling has run by
    // then. `element` must be below the variable's child count.
    SetFocus(view.hwnd());
    Pump();
    TETree& tree = view.tree();
    TreeNode* node = tree.FindVariable(name);
    ASSERT_NE(node, nullptr);
    if (element >= 0) node = node->Children()[static_cast<std::size_t>(element)].get();
    tree.ActivateNode(node);
    Pump();
    // Lets every pending path probe answer, then runs the idle update, so the command states
    // reflect the validation.
    Settle();
    window->OnIdle();
  }

  // Validates until every path asked about has its answer.
  void Settle() {
    // Ticks timer 1 and pumps until the probe cache is no longer busy, for ten seconds at most;
    // the final tick collects the last answers. The unsigned subtraction stays right across a
    // tick-count wrap.
    const DWORD start = GetTickCount();
    do {
      SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
      Pump();
    } while (window->editor().ProbeCache().Busy() && GetTickCount() - start < 10000);
    SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
  }

  // Asks the window about every entry of Commands(), so the set holds the state the rules give at
  // this moment.
  std::set<CommandId> Enabled() const {
    std::set<CommandId> enabled;
    for (const CommandInfo& command : Commands())
      if (window->IsCommandEnabledNow(command.id)) enabled.insert(command.id);
    return enabled;
  }

  // The user-scope value as the registry holds it; nullopt when the value is absent.
  std::optional<std::u16string> Stored(std::u16string_view name) const {
    return registry.GetText(RegRoot::CurrentUser, kUserKey, name);
  }

  MemoryRegistry registry;
  StarvedFileSystem& fileSystem = testing::Lasting<StarvedFileSystem>();
  ScriptedPrompts prompts;
  std::u16string iniPath;  // empty: the options live in `registry`
  // Incremented by the services' broadcast callback.
  int broadcasts = 0;
  // Empty unless a test sets it before Open.
  std::function<bool(HWND)> runElevated;
  std::function<std::optional<std::u16string>(std::u16string_view)> chooseBackupFile;
  std::unique_ptr<TfrmMain> window;
};

// Opened without write access, so the system case sees a read-only tree.
TEST_F(MainWindowTest, EnableRulesFollowTheFocusedNode) {
  Open(false);
  struct Case {
    const char* what;
    bool systemTree;
    std::u16string_view variable;
    int element;
    std::set<CommandId> mustBeOn;
    std::set<CommandId> mustBeOff;
  };
  // Each case names only the commands it checks; the state of any other command is left open.
  const Case cases[] = {
      {"user variable", false, u"PATH", -1,
       {C::EditAddVariable, C::EditAddValue, C::EditDelete, C::EditChangeType, C::EditCleanup, C::EditEditAsText},
       {C::EditMoveUp, C::EditMoveDown, C::EditEditAsPath, C::FileSave, C::EditUndo, C::EditRedo}},
      {"first element", false, u"PATH", 0, {C::EditMoveDown, C::EditEditAsPath, C::EditOpenFolder},
       {C::EditMoveUp, C::EditCleanup}},
      {"middle element (missing path)", false, u"PATH", 1, {C::EditMoveUp, C::EditMoveDown},
       {C::EditOpenFolder, C::EditCleanup}},
      {"read-only variable", false, u"USERNAME", -1, {C::EditAddVariable},
       {C::EditDelete, C::EditChangeType, C::EditEditAsText, C::EditAddValue}},
      {"system tree without write access", true, u"OS", -1, {C::EditRefresh},
       {C::EditAddVariable, C::EditDelete, C::EditChangeType}},
  };
  // The node is selected in the named tree, which also settles the probes, before the set is read.
  for (const Case& c : cases) {
    Select(c.systemTree ? window->systemView() : window->userView(), c.variable, c.element);
    const std::set<CommandId> enabled = Enabled();
    for (CommandId id : c.mustBeOn) EXPECT_TRUE(enabled.count(id)) << c.what << ": " << CommandOf(id).name;
    for (CommandId id : c.mustBeOff) EXPECT_FALSE(enabled.count(id)) << c.what << ": " << CommandOf(id).name;
  }
}

// Moving the first element down swaps it with the second: C:\a;C:\b;C:\c becomes C:\b;C:\a;C:\c.
TEST_F(MainWindowTest, EditSaveUndoFollowTheSavedPosition) {
  Open();
  Select(window->userView(), u"PATH", 0);
  window->RunCommand(C::EditMoveDown);
  window->OnIdle();
  EXPECT_TRUE(window->editor().IsModified());
  EXPECT_EQ(window->statusBar().FieldText(0), L"Modified");
  EXPECT_TRUE(window->IsCommandEnabledNow(C::FileSave));

  window->RunCommand(C::FileSave);
  // The save writes the new order, keeps the expandable type and broadcasts exactly once.
  EXPECT_EQ(Stored(u"PATH"), u"C:\\b;C:\\a;C:\\c");
  EXPECT_EQ(registry.GetType(RegRoot::CurrentUser, kUserKey, u"PATH"), RegType::ExpandString);
  EXPECT_EQ(broadcasts, 1);
  EXPECT_FALSE(window->IsCommandEnabledNow(C::FileSave));
  EXPECT_EQ(window->statusBar().FieldText(0), L"");
  EXPECT_FALSE(registry.GetText(RegRoot::CurrentUser, kUserKey, u"USERNAME")) << "read-only variables are not saved";

  // Undo after a save leaves the saved position, so the editor counts as modified again; redo
  // returns to the saved position.
  window->RunCommand(C::EditUndo);
  EXPECT_TRUE(window->editor().IsModified());
  window->RunCommand(C::EditRedo);
  EXPECT_FALSE(window->editor().IsModified()) << "back at the saved position";
}

// After the move the focus is on index 1 (C:\a), and SetElement replaces it with a path not yet
// probed, so the next tick starts a probe. That probe fails in EnterErrorMode because `starved` is
// set.
TEST_F(MainWindowTest, AnExceptionInATimerTickIsShownAndTheWindowKeepsItsEdits) {
  Open();
  Select(window->userView(), u"PATH", 0);
  window->RunCommand(C::EditMoveDown);
  window->editor().UserTree().SetElement(u"C:\\not-probed-yet");
  fileSystem.starved = true;
  prompts.shown.clear();
  // The probe fails on its own thread; the tick that collects it reports it.
  const DWORD start = GetTickCount();
  // Ticks with 1 ms pauses until a prompt appears, for ten seconds at most.
  while (prompts.shown.empty() && GetTickCount() - start < 10000) {
    SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
    Sleep(1);
  }
  EXPECT_EQ(prompts.shown, std::vector<std::u16string>{u"Not enough memory"});
  ASSERT_TRUE(IsWindow(window->hwnd()));
  EXPECT_TRUE(window->editor().IsModified());
  // The move and the edit both survive: b, then the new path, then c.
  EXPECT_EQ(window->editor().UserTree().GetValueByName(u"PATH"), u"C:\\b;C:\\not-probed-yet;C:\\c");

  // Answers that failed meanwhile are reported as they come; then no more.
  fileSystem.starved = false;
  Settle();
  prompts.shown.clear();
  Settle();
  EXPECT_TRUE(prompts.shown.empty());
  // The element whose probe failed is left invalid.
  EXPECT_FALSE(window->editor().UserTree().IsValid(*window->editor().UserTree().FindVariable(u"PATH")->Children()[1]));
}

TEST_F(MainWindowTest, RefreshAsksOnlyWhenModifiedAndOnlyYesDropsTheEdits) {
  Open();
  Select(window->userView(), u"TEMP");
  // With nothing modified, refresh reloads without asking.
  window->RunCommand(C::EditRefresh);
  EXPECT_TRUE(prompts.shown.empty());

  struct Case {
    ModalResult answer;
    bool keepsEdit;
  };
  // Each case reloads first, so it starts from the registry's TEMP. No and Cancel keep the unsaved
  // deletion; Yes reloads TEMP and the editor is clean again.
  for (const Case c : {Case{ModalResult::No, true}, Case{ModalResult::Cancel, true}, Case{ModalResult::Yes, false}}) {
    window->editor().ReloadTrees();
    Select(window->userView(), u"TEMP");
    window->RunCommand(C::EditDelete);
    prompts.answer = c.answer;
    window->RunCommand(C::EditRefresh);
    EXPECT_EQ(window->editor().UserTree().IsExist(u"TEMP"), !c.keepsEdit) << static_cast<int>(c.answer);
    EXPECT_EQ(window->editor().IsModified(), c.keepsEdit);
  }
}

// A start focuses the top of the tree, and F5 keeps the place the user had:
// the expanded variable and the focused element, in the model and on screen.
TEST_F(MainWindowTest, StartFocusesTheTopAndRefreshKeepsThePlace) {
  Open();
  TreeView& view = window->userView();
  TETree& user = view.tree();
  // PATH is the first variable, so the start focuses it.
  EXPECT_EQ(user.GetFocusedNode(), user.FindVariable(u"PATH")) << "not the variable added last";
  Select(view, u"PATH", 2);
  // Another writer puts a new element first, so after the refresh the focused C:\c moves from
  // index 2 to index 3.
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\new;C:\\a;C:\\b;C:\\c", RegType::ExpandString);
  window->RunCommand(C::EditRefresh);
  Pump();
  window->OnIdle();
  const TreeNode* path = user.FindVariable(u"PATH");
  ASSERT_EQ(path->Children().size(), 4u);
  EXPECT_TRUE(path->IsExpanded());
  EXPECT_EQ(user.GetFocusedNode(), path->Children()[3].get()) << "C:\\c, where it moved";
  const HWND tree = view.hwnd();
  TVITEMW caret{};
  caret.mask = TVIF_PARAM;
  // Reads the node pointer kept in the control's caret row and checks that the row's parent is
  // expanded on screen, not only in the model.
  caret.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&caret)));
  EXPECT_EQ(reinterpret_cast<const TreeNode*>(caret.lParam), path->Children()[3].get());
  const auto parent =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(caret.hItem)));
  EXPECT_NE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(parent), TVIS_EXPANDED) & TVIS_EXPANDED, 0);
}

// Find goes where the tree shows: a hidden read-only variable is a miss.
TEST_F(MainWindowTest, FindPassesOverHiddenVariables) {
  Open();
  Select(window->userView(), u"TEMP");
  // After this toggle USERNAME, a read-only variable, is hidden; the assertion below confirms it.
  window->RunCommand(C::ViewShowReadOnly);
  ASSERT_FALSE(window->editor().UserTree().FindVariable(u"USERNAME")->IsVisible());
  // Set up before the command, because Find runs modally; control 101 takes the search text.
  test::WhenDialogOpens(L"Find", [](HWND dialog) {
    SetDlgItemTextW(dialog, 101, L"usern");
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  window->RunCommand(C::EditFind);
  EXPECT_EQ(prompts.shown, std::vector<std::u16string>{u"Search string 'usern' not found"});
  EXPECT_EQ(window->editor().UserTree().GetFocusedNode(), window->editor().UserTree().FindVariable(u"TEMP"));
  // With read-only variables shown again, Find Next reuses "usern" and now reaches USERNAME.
  window->RunCommand(C::ViewShowReadOnly);
  window->RunCommand(C::EditFindNext);
  EXPECT_EQ(window->editor().UserTree().GetFocusedNode(), window->editor().UserTree().FindVariable(u"USERNAME"));
}

TEST_F(MainWindowTest, CloseQueryWithUnsavedChanges) {
  Open();
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditDelete);

  // Cancel on the save question keeps the window and leaves the registry as it was.
  prompts.answer = ModalResult::Cancel;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(window->hwnd())) << "Cancel keeps the window";
  EXPECT_EQ(prompts.shown.back(), u"Do you want to save the changes?");
  EXPECT_TRUE(Stored(u"TEMP"));

  // Yes saves, so TEMP's deletion reaches the registry before the window closes.
  prompts.answer = ModalResult::Yes;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(Stored(u"TEMP")) << "Yes saves before closing";
}

TEST_F(MainWindowTest, LoggingOffAsksLikeClosing) {
  Open();
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditDelete);
  prompts.answer = ModalResult::Cancel;
  // FALSE refuses the end of the session; after Yes the reply is TRUE and the edit has been saved.
  EXPECT_EQ(SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0), FALSE);
  EXPECT_EQ(prompts.shown.back(), u"Do you want to save the changes?");
  prompts.answer = ModalResult::Yes;
  EXPECT_EQ(SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_FALSE(Stored(u"TEMP"));
}

TEST_F(MainWindowTest, TheFocusComesBackToTheTreeThatHadIt) {
  Open();
  Select(window->systemView(), u"OS");
  // Deactivates the window, drops the focus and reactivates it. The window must hand the focus
  // back to the system tree and keep that tree as the editor's active one.
  SendMessageW(window->hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
  SetFocus(nullptr);
  SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), window->systemView().hwnd());
  EXPECT_EQ(window->editor().ActiveTree(), &window->editor().SystemTree());
}

TEST_F(MainWindowTest, WithoutWriteAccessTheSystemScopeIsReadOnly) {
  Open(false);
  EXPECT_FALSE(window->systemView().IsEditable());
  EXPECT_TRUE(window->userView().IsEditable());
  EXPECT_EQ(window->statusBar().FieldText(2), L"You have no write access to the system variables");
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditDelete);
  // The save writes only the user scope, so the system OS value is still there.
  window->RunCommand(C::FileSave);
  EXPECT_FALSE(Stored(u"TEMP"));
  EXPECT_TRUE(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"OS"));
}

// A scope whose values could not all be read is shown read-only and says
// why; a save then leaves it alone. Another program's change to a variable
// the user did not touch survives a save, and the status bar tells of it.
TEST_F(MainWindowTest, ThePartlyReadScopeIsReadOnlyAndOutsideChangesAreKept) {
  // Listing the system key fails, so that scope is read only in part.
  registry.FailListing(RegRoot::LocalMachine, kSystemKey);
  Open();
  EXPECT_FALSE(window->systemView().IsEditable());
  EXPECT_TRUE(window->userView().IsEditable());
  EXPECT_EQ(window->statusBar().FieldText(3),
            L"The variables could not be read from the registry; they are read-only until the next start");

  Select(window->userView(), u"TEMP", 0);
  // The user edits TEMP while another writer changes PATH. The save writes TEMP but leaves PATH as
  // the other writer set it, because the user never touched it, and the system scope is left
  // alone.
  window->userView().tree().SetElement(u"C:\\NewTemp");
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\installer");
  window->RunCommand(C::FileSave);
  Pump();
  window->OnIdle();
  EXPECT_EQ(Stored(u"TEMP"), u"C:\\NewTemp");
  EXPECT_EQ(Stored(u"PATH"), u"C:\\installer");
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"OS"), u"Windows_NT");
  EXPECT_FALSE(window->editor().IsModified());
}

TEST_F(MainWindowTest, AnOutsideChangeIsToldInTheStatusBar) {
  Open();
  Select(window->userView(), u"TEMP", 0);
  window->userView().tree().SetElement(u"C:\\NewTemp");
  // A variable added by another writer is kept by the save, and field 3 tells of it until a
  // refresh loads it.
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"ADDED", u"by an installer");
  window->RunCommand(C::FileSave);
  Pump();
  window->OnIdle();
  EXPECT_EQ(window->statusBar().FieldText(3), L"Another program changed the variables; Refresh shows its changes");
  EXPECT_EQ(Stored(u"ADDED"), u"by an installer");
  window->RunCommand(C::EditRefresh);
  window->OnIdle();
  EXPECT_EQ(window->statusBar().FieldText(3), L"");
  EXPECT_NE(window->userView().tree().FindVariable(u"ADDED"), nullptr);
}

// Control 100 is the name edit and 101 its message.
TEST_F(MainWindowTest, NewVariableDialogValidatesTheName) {
  Open();
  Select(window->userView(), u"TEMP");
  struct Step {
    std::wstring typed;
    std::wstring message;
    bool okEnabled;
  };
  // A blank is empty once trimmed; "path" and " PATH" match the existing PATH regardless of case
  // and blanks; " NEW " is accepted.
  const Step steps[] = {
      {L" ", L"Variable name can't be empty", false},
      {L"path", L"This variable already exists", false},
      {L" PATH", L"This variable already exists", false},
      {L" NEW ", L"", true},
  };
  std::vector<std::wstring> messages;
  std::vector<bool> okStates;
  test::WhenDialogOpens([&](HWND dialog) {
    HWND edit = GetDlgItem(dialog, 100);
    for (const Step& step : steps) {
      // Setting an edit's text sends EN_CHANGE, so the dialog validates each step before the
      // message is read.
      SetWindowTextW(edit, step.typed.c_str());
      messages.push_back(test::WindowText(GetDlgItem(dialog, 101)));
      okStates.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
    }
    // Posted, so the dialog's own modal loop handles the OK after this handler returns.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  window->RunCommand(C::EditAddVariable);
  ASSERT_EQ(messages.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(messages[i], steps[i].message) << i;
    EXPECT_EQ(okStates[i], steps[i].okEnabled) << i;
  }
  const TreeNode* added = window->editor().UserTree().FindVariable(u"NEW");
  ASSERT_NE(added, nullptr);
  // The variable is added with the trimmed name.
  EXPECT_EQ(window->editor().UserTree().GetVariableName(*added), u"NEW") << "added without the blanks around it";
  EXPECT_TRUE(window->editor().IsModified());
}

// The tooltip windows of this thread that `owner` owns.
std::vector<HWND> TooltipsOwnedBy(HWND owner) {
  // EnumThreadWindows visits this thread's top-level windows. A window is kept when its class is
  // the tooltips class, compared regardless of case, and its owner is `owner`.
  std::pair<HWND, std::vector<HWND>> search{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) {
        auto& [wanted, found] = *reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(param);
        wchar_t className[64]{};
        GetClassNameW(window, className, 64);
        if (_wcsicmp(className, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == wanted) {
          found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

// Looks up the tool by its parent window and the control's handle as the id, the way tools
// registered by window handle are found. The text is read into a 512-character buffer.
std::wstring HintOf(HWND tooltips, HWND control) {
  wchar_t text[512]{};
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  SendMessageW(tooltips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return text;
}

TEST_F(MainWindowTest, EveryHintOfTheWindowStaysUpTwentySeconds) {
  Open();
  // A toolbar may make its tooltip only when first asked for it.
  const auto toolbarTips = [](HWND parent) {
    HWND toolbar = FindWindowExW(parent, nullptr, TOOLBARCLASSNAMEW, nullptr);
    return reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
  };
  HWND rebar = FindWindowExW(window->hwnd(), nullptr, REBARCLASSNAMEW, nullptr);
  // The main toolbar's tips, the system panel toolbar's tips and the user tree's tips must each be
  // among those the window owns.
  const HWND known[] = {toolbarTips(rebar), toolbarTips(window->systemPanel().hwnd()),
                        reinterpret_cast<HWND>(SendMessageW(window->userView().hwnd(), TVM_GETTOOLTIPS, 0, 0))};
  const std::vector<HWND> tips = TooltipsOwnedBy(window->hwnd());
  for (HWND tip : known) {
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end());
  }
  // At least one more exists, the status bar's.
  EXPECT_GT(tips.size(), std::size(known)) << "the status bar's as well";
  // Each tooltip keeps its tip up for 20000 ms.
  for (HWND tip : tips) EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 20000);
}

// The hints are read only when the dialog owns exactly one tooltip window; otherwise `hints` stays
// empty and the comparison fails. The radio buttons are found by their captions, ampersands
// included.
TEST_F(MainWindowTest, NewVariableDialogExplainsTheTypes) {
  Open();
  Select(window->userView(), u"TEMP");
  std::vector<std::wstring> hints;
  LRESULT hidePause = 0;
  test::WhenDialogOpens([&](HWND dialog) {
    const std::vector<HWND> tips = TooltipsOwnedBy(dialog);
    if (tips.size() == 1) {
      for (const wchar_t* type : {L"&String", L"&Expandable string"}) {
        hints.push_back(HintOf(tips[0], FindWindowExW(dialog, nullptr, L"BUTTON", type)));
      }
      hidePause = SendMessageW(tips[0], TTM_GETDELAYTIME, TTDT_AUTOPOP, 0);
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  window->RunCommand(C::EditAddVariable);
  EXPECT_EQ(hints, (std::vector<std::wstring>{
                       L"A text string",
                       L"An expandable string registry value\r\nis a string that contains unexpanded\r\n"
                       L"references to environment variables\r\n(for example, '%PATH%')"}));
  EXPECT_EQ(hidePause, 20000);
}

// Where the window keeps its options.
constexpr std::u16string_view kOptionsKey = u"Software\\Zelkora";

TEST_F(MainWindowTest, StartsFromTheStoredOptionsAndStoresThemAtClose) {
  // Seven option values, plus the main toolbar's visibility under its own subkey.
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"left", 40);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"top", 30);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"width", 700);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"height", 500);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"showReadOnly", 0);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"showInformation", 0);
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"onExitConfirmation", 1);
  registry.SetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\tbMain", u"Visible", 0);
  Open();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  ASSERT_TRUE(GetWindowPlacement(window->hwnd(), &placement));
  EXPECT_EQ(placement.rcNormalPosition.left, 40);
  // The bottom edge is top 30 plus height 500, which gives 530.
  EXPECT_EQ(placement.rcNormalPosition.bottom, 530);
  EXPECT_FALSE(window->editor().UserTree().FindVariable(u"USERNAME")->IsVisible()) << "read-only variables hidden";
  EXPECT_TRUE(window->statusBar().FieldText(1).empty()) << "registry mode has no status text";

  // The exit confirmation answered No: nothing is stored.
  prompts.answer = ModalResult::No;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(window->hwnd()));
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kOptionsKey).size(), 7u);

  // After a move and a toggle, Yes closes the window and stores all 16 values: left 60, height
  // 520, and showInformation flipped from 0 to 1. The hidden toolbar stays at 0.
  MoveWindow(window->hwnd(), 60, 70, 720, 520, TRUE);
  window->RunCommand(C::ViewShowInformation);
  prompts.answer = ModalResult::Yes;
  HWND closed = window->hwnd();
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kOptionsKey).size(), 16u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"left"), 60u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"height"), 520u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"showInformation"), 1u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"showReadOnly"), 0u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\tbMain", u"Visible"), 0u);
}

// The menu bar's first title, as the window shows it now.
std::wstring FirstMenuTitle(HWND window) {
  // Reads the title at position 0, ampersand included, up to 63 characters.
  wchar_t title[64] = {};
  GetMenuStringW(GetMenu(window), 0, title, 64, MF_BYPOSITION);
  return title;
}

// Steps to a row of one of the interface lists, as an arrow key does in the
// closed list.
void StepToRow(HWND owner, HWND list, int row) {
  // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE the list would send is sent to the
  // owner by hand.
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Picks a row of one of the interface lists as the user does with the
// mouse: the open list closes on it.
void PickRow(HWND owner, HWND list, int row) {
  StepToRow(owner, list, row);
  // The close-up is what applies the choice; a step alone applies nothing, as
  // StepsThroughAClosedListApplyNothingUntilReturn shows.
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_CLOSEUP), reinterpret_cast<LPARAM>(list));
}

// An exact match searched from the first row; CB_ERR (-1) when no row matches.
int RowOf(HWND list, const wchar_t* text) {
  return static_cast<int>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

class LanguageTest : public MainWindowTest {
 protected:
  // The language is the process's: the next test starts in English again.
  void TearDown() override {
    // The base TearDown runs first, so the window is gone before the language and skin are
    // switched back.
    MainWindowTest::TearDown();
    SelectLanguage(u"en", platform::ResourceCatalogues{});
    SwitchSkin(u"Default");
  }
};

TEST_F(LanguageTest, TheStoredNameMustMatchARowExactly) {
  struct Case {
    std::optional<std::u16string> stored;
    const wchar_t* firstMenu;
    int row;
  };
  // Nothing stored gives English at row 0. "German" matches a row and gives German menus at row
  // 11. "german" matches no row exactly, so English stays and no row is selected (-1).
  const Case cases[] = {{std::nullopt, L"&File", 0}, {u"German", L"&Datei", 11}, {u"german", L"&File", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstMenu);
    if (c.stored) registry.SetText(RegRoot::CurrentUser, kOptionsKey, u"language", *c.stored);
    Open();
    EXPECT_EQ(FirstMenuTitle(window->hwnd()), c.firstMenu);
    EXPECT_EQ(SendMessageW(window->languageList(), CB_GETCURSEL, 0, 0), c.row);
    window.reset();
    // Each Open selects a language, so English is put back before the next case.
    SelectLanguage(u"en", platform::ResourceCatalogues{});
  }
}

TEST_F(LanguageTest, AChosenLanguageAndSkinTakeEffectAtOnceAndSurviveARestart) {
  // An unknown stored skin leaves row 0, Default, selected.
  registry.SetText(RegRoot::CurrentUser, kOptionsKey, u"skin", u"no such skin");
  Open();
  EXPECT_EQ(SendMessageW(window->skinList(), CB_GETCURSEL, 0, 0), 0) << "an unknown skin shows Default";
  PickRow(window->hwnd(), window->languageList(), RowOf(window->languageList(), L"Русский (Russian)"));
  const std::wstring russianFile = FirstMenuTitle(window->hwnd());
  EXPECT_NE(russianFile, L"&File");
  // The expected title is "&File" as the now-selected language translates it.
  EXPECT_EQ(russianFile, platform::ToWide(_(u"&File")));
  PickRow(window->hwnd(), window->skinList(), RowOf(window->skinList(), L"Eos"));
  EXPECT_EQ(ActiveSkin().name, u"Eos");
  // The close stores the language by its row's name in parentheses ("Russian") and the skin by its
  // name.
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kOptionsKey, u"language"), u"Russian");
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kOptionsKey, u"skin"), u"Eos");

  // With the defaults restored, the next start must apply the stored choices by itself.
  window.reset();
  SelectLanguage(u"en", platform::ResourceCatalogues{});
  SwitchSkin(u"Default");
  Open();
  EXPECT_EQ(FirstMenuTitle(window->hwnd()), russianFile);
  EXPECT_EQ(SendMessageW(window->languageList(), CB_GETCURSEL, 0, 0), RowOf(window->languageList(), L"Русский (Russian)"));
  EXPECT_EQ(SendMessageW(window->skinList(), CB_GETCURSEL, 0, 0), RowOf(window->skinList(), L"Eos"));
  EXPECT_EQ(ActiveSkin().name, u"Eos");
}

TEST_F(LanguageTest, StepsThroughAClosedListApplyNothingUntilReturn) {
  Open();
  const HWND languages = window->languageList();
  const HWND skins = window->skinList();
  for (const wchar_t* language : {L"Deutsch (German)", L"Русский (Russian)", L"Français (French)"}) {
    StepToRow(window->hwnd(), languages, RowOf(languages, language));
  }
  StepToRow(window->hwnd(), skins, RowOf(skins, L"Eos"));
  EXPECT_EQ(FirstMenuTitle(window->hwnd()), L"&File");
  EXPECT_EQ(ActiveSkin().name, u"Default");

  // Return in the closed list makes the choice.
  SendMessageW(languages, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(FirstMenuTitle(window->hwnd()), platform::ToWide(_(u"&File")));
  EXPECT_NE(FirstMenuTitle(window->hwnd()), L"&File");
  SendMessageW(skins, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(ActiveSkin().name, u"Eos");
}

// Where a part of a control stands on the screen, its corners in order.
RECT OnScreen(HWND control, RECT part) {
  // In a mirrored control the mapping swaps the x coordinates, so left and right are put back in
  // order.
  MapWindowPoints(control, HWND_DESKTOP, reinterpret_cast<POINT*>(&part), 2);
  if (part.left > part.right) std::swap(part.left, part.right);
  return part;
}

RECT WholeOnScreen(HWND control) {
  RECT bounds{};
  GetWindowRect(control, &bounds);
  return bounds;
}

// EnumChildWindows also walks grandchildren, so this finds the first descendant whose class
// matches regardless of case, or nullptr. Returning FALSE stops the walk.
HWND ChildOfClass(HWND parent, const wchar_t* className) {
  std::pair<const wchar_t*, HWND> search{className, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto& [name, found] = *reinterpret_cast<std::pair<const wchar_t*, HWND>*>(param);
        wchar_t actual[64] = {};
        GetClassNameW(child, actual, 64);
        if (lstrcmpiW(actual, name) != 0) return TRUE;
        found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

// The dark pixels of the menu bar as the window shows it, in its leading
// and its trailing third.
std::pair<int, int> MenuBarInk(HWND window, bool rightToLeft) {
  // The menu bar lies just above the client area; its rows run from the client's top minus the
  // menu height to the client's top, in window-DC coordinates.
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const int bottom = client.y - frame.top;
  const int top = bottom - GetSystemMetrics(SM_CYMENU);
  const int width = frame.right - frame.left;
  HDC dc = GetWindowDC(window);
  // Pixels counted from the physical left edge.
  SetLayout(dc, 0);
  int left = 0;
  int right = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      // A pixel counts as dark when R+G+B is below 300. With a 900-pixel width, x below 300 counts
      // as left and x from 600 on counts as right.
      if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) >= 300) continue;
      if (x < width / 3) ++left;
      if (x >= width - width / 3) ++right;
    }
  }
  ReleaseDC(window, dc);
  // The thirds are swapped for a right-to-left window, so the first number is always the leading
  // third.
  return rightToLeft ? std::pair{right, left} : std::pair{left, right};
}

// The index of `code` in Languages(), used as its row in the language list; -1 when the code is
// not listed.
int LanguageRow(std::u16string_view code) {
  for (std::size_t row = 0; row < Languages().size(); ++row) {
    if (Languages()[row].code == code) return static_cast<int>(row);
  }
  return -1;
}

// The window after any sequence of languages looks as one opened in the last:
// every window and pop-up mirrored or not, and each row of parts running from
// the language's leading edge.
// The pages made after the window has shown come out as those made with it:
// mirrored, and a mirrored list paints directly (its buffer would turn its
// texts backwards).
TEST_F(LanguageTest, PagesMadeLaterInAMirroredWindowAreMirroredAndPaintDirectly) {
  // With Arabic stored, the window opens mirrored.
  registry.SetText(RegRoot::CurrentUser, kOptionsKey, u"language", u"Arabic");
  Open();
  std::vector<HWND> lists;
  // Collects every list view among the window's descendants, including the pages made after the
  // window showed.
  EnumChildWindows(
      window->hwnd(),
      [](HWND child, LPARAM all) {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        if (lstrcmpiW(className, WC_LISTVIEWW) == 0) reinterpret_cast<std::vector<HWND>*>(all)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&lists));
  const std::vector<HWND> expected{window->information().Grid(InformationTab::Inspector),
                                   window->information().Grid(InformationTab::Legend), window->whichView().list()};
  for (const HWND list : expected) EXPECT_NE(std::find(lists.begin(), lists.end(), list), lists.end());
  for (const HWND list : lists) {
    // Each list is mirrored and has no double buffer.
    EXPECT_NE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_DOUBLEBUFFER, 0);
  }
}

TEST_F(LanguageTest, EveryPartFollowsTheDirectionOfEachNewLanguage) {
  Open();
  const HWND main = window->hwnd();
  const HWND toolbar = ChildOfClass(main, TOOLBARCLASSNAMEW);
  ASSERT_NE(toolbar, nullptr);
  const auto check = [&](bool rightToLeft) {
    // The three combo boxes' drop-down lists and the toolbar's tooltip are checked as well as
    // every descendant; each must be mirrored exactly when the language reads right to left.
    std::vector<HWND> windows{main};
    EnumChildWindows(
        main, [](HWND child, LPARAM all) { reinterpret_cast<std::vector<HWND>*>(all)->push_back(child); return TRUE; },
        reinterpret_cast<LPARAM>(&windows));
    for (const HWND list : {window->languageList(), window->skinList(), window->userSelector()}) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      ASSERT_TRUE(GetComboBoxInfo(list, &info));
      windows.push_back(info.hwndList);
    }
    windows.push_back(reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0)));
    for (const HWND part : windows) {
      wchar_t className[64] = {};
      GetClassNameW(part, className, 64);
      EXPECT_EQ((GetWindowLongPtrW(part, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, rightToLeft)
          << std::string(className, className + std::wcslen(className));
    }
    // "a comes first" in the reading direction.
    const auto first = [rightToLeft](const RECT& a, const RECT& b) {
      return rightToLeft ? a.left > b.left : a.left < b.left;
    };
    // The menu titles, as painted: they fill the leading third of the bar
    // and leave the trailing third empty.
    const auto [leadingInk, trailingInk] = MenuBarInk(main, rightToLeft);
    EXPECT_GT(leadingInk, 0) << "menu bar";
    EXPECT_EQ(trailingInk, 0) << "menu bar";
    RECT save{};
    RECT about{};
    // The toolbar's first and last buttons must run in reading order.
    SendMessageW(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&save));
    SendMessageW(toolbar, TB_GETITEMRECT, SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0) - 1,
                 reinterpret_cast<LPARAM>(&about));
    EXPECT_TRUE(first(OnScreen(toolbar, save), OnScreen(toolbar, about))) << "toolbar";
    EXPECT_TRUE(first(WholeOnScreen(window->languageList()), WholeOnScreen(window->skinList()))) << "interface row";
    const HWND userPanel = GetParent(window->userView().hwnd());
    EXPECT_TRUE(first(WholeOnScreen(window->systemPanel().hwnd()), WholeOnScreen(userPanel))) << "panels";
    // The title bar's buttons stand at the trailing end of their panel.
    const RECT panel = WholeOnScreen(window->systemPanel().hwnd());
    const RECT buttons = WholeOnScreen(window->systemPanel().buttons());
    // The buttons stand nearer the panel's trailing edge than its leading one.
    const LONG toLeft = buttons.left - panel.left;
    const LONG toRight = panel.right - buttons.right;
    EXPECT_LT(rightToLeft ? toLeft : toRight, rightToLeft ? toRight : toLeft) << "panel buttons";
    RECT inspector{};
    RECT legend{};
    const HWND tabs = window->information().Tabs();
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&inspector));
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&legend));
    EXPECT_TRUE(first(OnScreen(tabs, inspector), OnScreen(tabs, legend))) << "information tabs";
    RECT modified{};
    RECT notice{};
    const HWND status = window->statusBar().hwnd();
    // The status bar's first field must come before its last in reading order.
    SendMessageW(status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&modified));
    SendMessageW(status, SB_GETRECT, StatusBar::kFieldCount - 1, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(first(OnScreen(status, modified), OnScreen(status, notice))) << "status bar";
    // The close box stands at the trailing end of the title bar.
    const RECT frame = WholeOnScreen(main);
    // A point half a caption button in from the trailing frame edge, at mid-caption height, must
    // hit the close box.
    const int inset = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) / 2;
    const int y = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    const int trailing = rightToLeft ? frame.left + inset : frame.right - inset;
    EXPECT_EQ(SendMessageW(main, WM_NCHITTEST, 0, MAKELPARAM(trailing, y)), HTCLOSE) << "caption buttons";
  };
  {
    SCOPED_TRACE("en");
    check(false);
  }
  // Switches back and forth and twice in one direction in a row; each state is checked against
  // IsRightToLeftLanguage for the code.
  for (const char16_t* code : {u"ar", u"en", u"ar", u"ab"}) {
    SCOPED_TRACE(std::string(code, code + 2));
    PickRow(window->hwnd(), window->languageList(), LanguageRow(code));
    Pump();
    ASSERT_EQ(SelectedLanguageCode(), code);
    check(IsRightToLeftLanguage(code));
    // Back in English, the menus are English again.
    if (std::u16string_view(code) == u"en") EXPECT_EQ(FirstMenuTitle(window->hwnd()), L"&File");
  }
}

// The title bar's buttons are drawn over the title bar's colour, in a window
// opened mirrored as well.
TEST_F(LanguageTest, PanelButtonsSitOnTheTitleBarColourInBothDirections) {
  for (const char16_t* language : {u"English", u"Arabic"}) {
    SCOPED_TRACE(std::string(language, language + std::char_traits<char16_t>::length(language)));
    // The language is stored before Open, so the window opens in it.
    registry.SetText(RegRoot::CurrentUser, kOptionsKey, u"language", language);
    Open();
    UpdateWindow(window->hwnd());
    const HWND buttons = window->systemPanel().buttons();
    ASSERT_NE(buttons, nullptr);
    HDC dc = GetDC(buttons);
    ASSERT_NE(dc, nullptr);
    const COLORREF corner = GetPixel(dc, 1, 1);  // beside the first button's picture
    ReleaseDC(buttons, dc);
    // The pixel must carry the active skin's caption background.
    EXPECT_EQ(corner, SkinColour(SkinPart::CaptionBack));
    window.reset();
    SelectLanguage(u"en", platform::ResourceCatalogues{});
  }
}

TEST_F(MainWindowTest, AFailedSaveOfTheOptionsIsReportedAndTheWindowCloses) {
  Open();
  // Opening the options key for full access fails, so storing the options fails; the window must
  // close anyway.
  registry.DenyOpen(RegRoot::CurrentUser, kOptionsKey, RegAccess::Full);
  HWND closed = window->hwnd();
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  ASSERT_FALSE(prompts.shown.empty());
  // rfind at position 0 tests that the last prompt starts with the error text.
  EXPECT_EQ(prompts.shown.back().rfind(u"Error saving configuration:\r\n", 0), 0u)
      << std::string(prompts.shown.back().begin(), prompts.shown.back().end());
}

TEST_F(MainWindowTest, AnExclusionFromTheOptionsDialogReSplitsAtOnceAndIsKept) {
  Open();
  Select(window->userView(), u"PATH");
  ASSERT_EQ(window->editor().UserTree().FindVariable(u"PATH")->Children().size(), 3u);
  // The Options handler registers the entry dialog's handler before clicking Add, because that
  // dialog opens modally inside the click. Control 101 there takes the variable's name.
  test::WhenDialogOpens(L"Options", [](HWND options) {
    test::WhenDialogOpens(L"Variable", [](HWND entry) {
      SetDlgItemTextW(entry, 101, L"PATH");
      SendMessageW(GetDlgItem(entry, 104), BM_CLICK, 0, 0);  // clear "Do not validate"
      SendMessageW(GetDlgItem(entry, IDOK), BM_CLICK, 0, 0);
    });
    SendMessageW(GetDlgItem(options, 108), BM_CLICK, 0, 0);  // Add...
    SendMessageW(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
  });
  window->RunCommand(C::FileOptions);
  TETree& tree = window->editor().UserTree();
  // After OK, PATH is no longer split and shows as one element holding the whole value.
  ASSERT_EQ(tree.FindVariable(u"PATH")->Children().size(), 1u) << "shown as one element";
  EXPECT_EQ(tree.GetElement(*tree.FindVariable(u"PATH")->Children()[0]), u"C:\\a;C:\\b;C:\\c");
  // The exclusion is stored as 1 under the Exclusions subkey.
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\Exclusions", u"PATH"), 1u);

  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  window.reset();
  Open();
  // After a restart the exclusion is read back; the lookup with "Path" shows it ignores case.
  EXPECT_FALSE(window->options().GetExclusions().isSplit(u"Path"));
  EXPECT_EQ(window->editor().UserTree().FindVariable(u"PATH")->Children().size(), 1u);
}

TEST_F(MainWindowTest, AnIniFileBesideTheProgramTakesTheOptions) {
  wchar_t folder[MAX_PATH]{};
  GetTempPathW(MAX_PATH, folder);
  // Named with the process id, so concurrent runs do not share the file.
  const std::wstring file =
      std::wstring(folder) + L"zelkora-window-" + std::to_wstring(GetCurrentProcessId()) + L".ini";
  // wchar_t is 16 bits on Windows, so the path keeps the same code units.
  iniPath = std::u16string(reinterpret_cast<const char16_t*>(file.c_str()));
  struct Case {
    DWORD attributes;
    const wchar_t* status;
    bool written;
  };
  // A writable file gives portable mode and gets all 16 option values plus the toolbar's
  // visibility. A read-only one gives CD mode and stays empty.
  const Case cases[] = {{FILE_ATTRIBUTE_NORMAL, L"USB (portable) mode", true},
                        {FILE_ATTRIBUTE_READONLY, L"CD mode - options will not be saved", false}};
  for (const Case& c : cases) {
    // Creates an empty file with the case's attributes before each start.
    HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, c.attributes, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    Open();
    EXPECT_EQ(window->statusBar().FieldText(1), c.status);
    SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    window.reset();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow > 0, c.written) << c.status;
    const platform::WinIniFile written(iniPath);
    EXPECT_EQ(written.ReadSection(u"Zelkora").size(), c.written ? 16u : 0u) << c.status;
    EXPECT_EQ(written.ReadString(u"Toolbars_tbMain", u"Visible"),
              c.written ? std::optional<std::u16string>(u"1") : std::nullopt)
        << c.status;
    // The read-only attribute is cleared so the file can be deleted.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
  }
  // In both modes the options key is never created in the registry.
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kOptionsKey)) << "the registry stays untouched";
}

TEST_F(MainWindowTest, CollapsingMovesTheFocusToTheVisibleVariable) {
  registry.SetText(RegRoot::LocalMachine, kSystemKey, u"LIST", u"C:\\x;C:\\y");
  Open();
  TreeView& view = window->systemView();
  HWND tree = view.hwnd();
  // Sets only this thread's keyboard state, so the window sees Ctrl and Shift as down when it
  // handles the sent key; no real key events occur.
  const auto pressCtrlShift = [](bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
  };
  struct Case {
    const char* what;
    std::function<void()> collapse;
  };
  const Case cases[] = {
      {"the panel's Collapse All button",
       [&] {
         // The panel toolbar's first button is Collapse All; its command is sent to the panel as a
         // click would send it.
         HWND buttons = window->systemPanel().buttons();
         TBBUTTON first{};
         ASSERT_TRUE(SendMessageW(buttons, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first)));
         SendMessageW(window->systemPanel().hwnd(), WM_COMMAND, MAKEWPARAM(first.idCommand, BN_CLICKED),
                      reinterpret_cast<LPARAM>(buttons));
       }},
      {"Ctrl+Shift+minus",
       [&] {
         pressCtrlShift(true);
         SendMessageW(tree, WM_KEYDOWN, VK_OEM_MINUS, 0);
         pressCtrlShift(false);
       }},
      {"a click on the variable's button",
       [&] {
         // The row of the caret's parent, which is the variable of the focused element.
         const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT,
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
         RECT row{};
         // TVM_GETITEMRECT takes the item handle in the RECT's first bytes and overwrites them
         // with the rectangle.
         std::memcpy(&row, &item, sizeof(item));
         ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
         TVHITTESTINFO hit{};
         hit.pt.y = (row.top + row.bottom) / 2;
         // Scans the row's middle from the left until the hit test reports the expand button.
         for (hit.pt.x = 0; hit.pt.x < row.right; ++hit.pt.x) {
           SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
           if ((hit.flags & TVHT_ONITEMBUTTON) != 0) break;
         }
         ASSERT_NE(hit.flags & TVHT_ONITEMBUTTON, 0u);
         SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
         SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
       }},
  };
  for (const Case& c : cases) {
    // Each case starts on element 1, where Edit as path is enabled.
    Select(view, u"LIST", 1);
    ASSERT_TRUE(window->IsCommandEnabledNow(C::EditEditAsPath)) << c.what;
    c.collapse();
    Pump();
    window->OnIdle();
    TETree& model = view.tree();
    const TreeNode* variable = model.FindVariable(u"LIST");
    // After the collapse, both the model's focus and the caret row move to the variable, and the
    // element-only commands turn off.
    EXPECT_EQ(model.GetFocusedNode(), variable) << c.what;
    EXPECT_FALSE(variable->IsExpanded()) << c.what;
    TVITEMW shown{};
    shown.mask = TVIF_PARAM;
    shown.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown))) << c.what << ": no row highlighted";
    EXPECT_EQ(reinterpret_cast<const TreeNode*>(shown.lParam), variable) << c.what;
    EXPECT_FALSE(window->IsCommandEnabledNow(C::EditEditAsPath)) << c.what;
    EXPECT_FALSE(window->IsCommandEnabledNow(C::EditEditAsFile)) << c.what;
  }
  // Delete acts on the variable now focused, not the element that was.
  window->RunCommand(C::EditDelete);
  EXPECT_FALSE(view.tree().IsExist(u"LIST")) << "Delete acts on the variable that is seen";
}

TEST_F(MainWindowTest, BackupWritesWhatTheRegistryHoldsAndReportsAFailedWrite) {
  wchar_t folder[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring file = folder + std::wstring(L"zelkora-backup-") + std::to_wstring(GetCurrentProcessId()) + L".reg";
  std::optional<std::u16string> answer = platform::ToUtf16(file);
  std::u16string proposed;
  // Records the proposed name and returns `answer`; it is set before Open, which copies it.
  chooseBackupFile = [&](std::u16string_view name) {
    proposed = name;
    return answer;
  };
  Open();
  Select(window->userView(), u"TEMP");
  EXPECT_TRUE(window->IsCommandEnabledNow(C::FileBackup));
  window->RunCommand(C::EditDelete);  // unsaved: the backup still holds TEMP
  ASSERT_EQ(window->editor().UserTree().FindVariable(u"TEMP"), nullptr);
  prompts.shown.clear();

  window->RunCommand(C::FileBackup);
  EXPECT_TRUE(prompts.shown.empty());
  // Only the length and the prefix are checked: 24 characters, the length of
  // "backup_yymmdd_hhnnss.reg".
  EXPECT_EQ(proposed.size(), std::u16string_view(u"backup_yymmdd_hhnnss.reg").size());
  EXPECT_EQ(proposed.rfind(u"backup_", 0), 0u);
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  EXPECT_EQ(script.rfind("REGEDIT4\r\n\r\n; User: ", 0), 0u) << script;
  // The expandable PATH is written in hex(2) form.
  EXPECT_NE(script.find("[HKEY_CURRENT_USER\\Environment]\r\n\"PATH\"=hex(2):43,3A,5C,61,3B"), std::string::npos);
  // Backslashes are doubled inside the script's quoted strings.
  EXPECT_NE(script.find("\"TEMP\"=\"C:\\\\Temp\"\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("; System variables\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session "
                        "Manager\\Environment]\r\n"),
            std::string::npos);
  EXPECT_NE(script.find("\"OS\"=\"Windows_NT\"\r\n"), std::string::npos);

  // Cancelled: the file stays as it is.
  ASSERT_TRUE(DeleteFileW(file.c_str()));
  // nullopt stands for a cancelled dialog, so no file is written.
  answer.reset();
  window->RunCommand(C::FileBackup);
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);

  // A path under a folder that does not exist makes the write fail, and one prompt names the file.
  answer = platform::ToUtf16(file) + u".missing\\backup.reg";
  window->RunCommand(C::FileBackup);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_NE(prompts.shown[0].find(u"backup.reg"), std::u16string::npos);
}

TEST_F(MainWindowTest, RestartAsAdministratorIsOfferedExactlyWithoutWriteAccess) {
  const int id = MenuIdOf(C::FileRestartAsAdmin);
  for (const bool writeAccess : {false, true}) {
    Open(writeAccess);
    window->OnIdle();
    HWND buttons = window->systemPanel().buttons();
    // TB_GETSTATE returns -1 when no button has the id.
    const LRESULT state = SendMessageW(buttons, TB_GETSTATE, id, 0);
    ASSERT_NE(state, -1) << "the title bar has the button";
    // The button is shown and enabled, and the menu item is not grayed, exactly when write access
    // is missing.
    EXPECT_EQ((state & TBSTATE_HIDDEN) == 0, !writeAccess) << writeAccess;
    EXPECT_EQ((state & TBSTATE_ENABLED) != 0, !writeAccess) << writeAccess;
    EXPECT_EQ(window->IsCommandEnabledNow(C::FileRestartAsAdmin), !writeAccess) << writeAccess;
    const UINT menuState = GetMenuState(GetMenu(window->hwnd()), id, MF_BYCOMMAND);
    EXPECT_EQ((menuState & MF_GRAYED) == 0, !writeAccess) << writeAccess;
    window.reset();
  }
}

TEST_F(MainWindowTest, RestartAsAdministratorEndsOnlyOnceTheElevatedInstanceRuns) {
  using A = ModalResult;
  struct Case {
    const char* what;
    bool modified;
    A answer;
    bool saveFails;
    bool elevationStarts;
    // `starts` is how many elevated starts were asked for, `ends` whether the window quits, and
    // `saved` whether TEMP's deletion was written.
    int starts;  // elevated starts asked for
    bool ends;
    bool saved;
  };
  const Case cases[] = {
      {"clean", false, A::Yes, false, true, 1, true, false},
      {"Cancel", true, A::Cancel, false, true, 0, false, false},
      {"No", true, A::No, false, true, 1, true, false},
      {"Yes", true, A::Yes, false, true, 1, true, true},
      {"Yes, the save fails", true, A::Yes, true, true, 0, false, false},
      {"No, the consent is refused", true, A::No, false, false, 1, false, false},
  };
  for (const Case& c : cases) {
    int starts = 0;
    HWND owner = nullptr;
    // Records the owner window and returns whether the elevated instance started.
    runElevated = [&](HWND window) {
      ++starts;
      owner = window;
      return c.elevationStarts;
    };
    // TEMP is put back each case, because an earlier case's save may have removed it.
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    Open(false);
    if (c.modified) {
      Select(window->userView(), u"TEMP");
      window->RunCommand(C::EditDelete);
    }
    prompts.shown.clear();
    prompts.answer = c.answer;
    // Makes the next registry write fail, so the save the restart asks for fails.
    if (c.saveFails) registry.FailWritesFrom(registry.WriteCount() + 1);
    const bool settingsBefore = registry.HasKey(RegRoot::CurrentUser, u"Software\\Zelkora");
    window->RunCommand(C::FileRestartAsAdmin);
    // Writes succeed again for the rest of the case.
    registry.ClearWriteFailures();
    // The end is a WM_QUIT in this thread's queue; removing it keeps it away from the next case.
    MSG quit{};
    EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, c.ends) << c.what;
    EXPECT_EQ(starts, c.starts) << c.what;
    if (starts > 0) EXPECT_EQ(owner, window->hwnd()) << c.what;
    // A save shows as TEMP gone from the registry.
    EXPECT_EQ(!Stored(u"TEMP"), c.saved) << c.what;
    EXPECT_EQ(window->editor().IsModified(), c.modified && !c.saved) << c.what << ": refused or stopped keeps the edits";
    // The restart stores no options in any case.
    EXPECT_EQ(registry.HasKey(RegRoot::CurrentUser, u"Software\\Zelkora"), settingsBefore)
        << c.what << ": no options saved";
    // The restart question, and the error of a failed save, and nothing else.
    EXPECT_EQ(prompts.shown.size(), (c.modified ? 1u : 0u) + (c.saveFails ? 1u : 0u)) << c.what;
    window.reset();
  }
}

TEST_F(MainWindowTest, TheActivationMessageBringsAMinimisedWindowBack) {
  Open();
  ShowWindow(window->hwnd(), SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(window->hwnd()));
  // As a start that may not run beside this instance sends it.
  platform::ActivateRunningInstance();
  for (int tries = 0; tries < 50 && IsIconic(window->hwnd()); ++tries) {
    Pump();
    Sleep(20);
  }
  EXPECT_FALSE(IsIconic(window->hwnd()));
  EXPECT_TRUE(IsWindowVisible(window->hwnd()));
}

// Whether all of `control` waits to be painted.
bool WhollyInvalid(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  HRGN pending = CreateRectRgn(0, 0, 0, 0);
  HRGN whole = CreateRectRgnIndirect(&client);
  GetUpdateRgn(control, pending, FALSE);
  const int left = CombineRgn(whole, whole, pending, RGN_DIFF);
  DeleteObject(pending);
  DeleteObject(whole);
  return left == NULLREGION;
}

TEST_F(MainWindowTest, AResizeRepaintsTheBarsWholeAndEachFieldKeepsItsText) {
  Open(false);
  // Paints everything first, so no update left from the start counts.
  UpdateWindow(window->hwnd());
  RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT frame{};
  GetWindowRect(window->hwnd(), &frame);
  // 60 pixels wider, height unchanged.
  SetWindowPos(window->hwnd(), nullptr, 0, 0, frame.right - frame.left + 60, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND status = window->statusBar().hwnd();
  EXPECT_TRUE(WhollyInvalid(status)) << "no old size grip stays behind";
  HWND rebar = FindWindowExW(window->hwnd(), nullptr, REBARCLASSNAMEW, nullptr);
  ASSERT_NE(rebar, nullptr);
  EXPECT_TRUE(WhollyInvalid(rebar));
  // Each visible row of the rebar must be wholly invalid too.
  for (HWND row = GetWindow(rebar, GW_CHILD); row != nullptr; row = GetWindow(row, GW_HWNDNEXT)) {
    if (IsWindowVisible(row)) EXPECT_TRUE(WhollyInvalid(row)) << "every toolbar row";
  }

  // At the narrowest width the no-write-access text ends in an ellipsis
  // inside its field, and no field reaches under the grip.
  SetWindowPos(window->hwnd(), nullptr, 0, 0, 100, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT bar{};
  GetClientRect(status, &bar);
  for (int field = 0; field < StatusBar::kFieldCount; ++field) {
    RECT part{};
    SendMessageW(status, SB_GETRECT, field, reinterpret_cast<LPARAM>(&part));
    EXPECT_LE(part.right, bar.right - (bar.bottom - bar.top)) << "field " << field;
  }
  // The shown text differs from the field's text and ends in "...".
  const std::wstring shown = window->statusBar().ShownText(2);
  EXPECT_NE(shown, window->statusBar().FieldText(2));
  EXPECT_EQ(shown.substr(shown.size() - 3), L"...") << std::string(shown.begin(), shown.end());
  // At 1200 pixels the whole text shows again.
  SetWindowPos(window->hwnd(), nullptr, 0, 0, 1200, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(window->statusBar().ShownText(2), L"You have no write access to the system variables");
}

// A size message at the size the parts stand at (as the first show sends)
// repaints no bar; a band shown or hidden still moves the panels.
TEST_F(MainWindowTest, ASizeMessageAtTheSameSizeMovesNothingAndABandToggleStillLaysOut) {
  Open(false);
  RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  HWND rebar = FindWindowExW(window->hwnd(), nullptr, REBARCLASSNAMEW, nullptr);
  ASSERT_NE(rebar, nullptr);
  RECT client{};
  GetClientRect(window->hwnd(), &client);
  // A WM_SIZE at the current client size must leave the rebar and the status bar with nothing to
  // repaint.
  SendMessageW(window->hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  EXPECT_FALSE(GetUpdateRect(rebar, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window->statusBar().hwnd(), nullptr, FALSE));

  // The system panel's top in the main window's client coordinates.
  const auto panelTop = [this] {
    RECT panel{};
    GetWindowRect(window->systemPanel().hwnd(), &panel);
    MapWindowPoints(nullptr, window->hwnd(), reinterpret_cast<POINT*>(&panel), 2);
    return panel.top;
  };
  const LONG before = panelTop();
  // Hiding the main toolbar raises the panels; showing it again puts them back.
  window->RunCommand(C::ViewShowMain);
  EXPECT_LT(panelTop(), before) << "the panels rise into the main toolbar's place";
  window->RunCommand(C::ViewShowMain);
  EXPECT_EQ(panelTop(), before);
}

// F10 in the window or any of its controls enters the menu bar; Shift+F10
// is the context menu's, and keys elsewhere are not the window's.
TEST_F(MainWindowTest, F10EntersTheMenuBar) {
  Open();
  // Removes a WM_SYSCOMMAND from the window's queue and reports whether it was SC_KEYMENU.
  const auto posted = [this] {
    MSG request{};
    const bool found =
        PeekMessageW(&request, window->hwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE) && request.wParam == SC_KEYMENU;
    return found;
  };
  const HWND tree = window->userView().hwnd();
  // F10 arrives as WM_SYSKEYDOWN. Sent to the tree, it is taken and posts the menu request.
  EXPECT_TRUE(OpenMenuBarOnF10(MSG{tree, WM_SYSKEYDOWN, VK_F10, 0, 0, {}}, window->hwnd()));
  EXPECT_TRUE(posted());
  // F9, and F10 as a plain WM_KEYDOWN, are not taken.
  EXPECT_FALSE(OpenMenuBarOnF10(MSG{tree, WM_SYSKEYDOWN, VK_F9, 0, 0, {}}, window->hwnd()));
  EXPECT_FALSE(OpenMenuBarOnF10(MSG{tree, WM_KEYDOWN, VK_F10, 0, 0, {}}, window->hwnd()));
  BYTE keys[256];
  GetKeyboardState(keys);
  // With Shift down in the thread's keyboard state, F10 is left for the context menu.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  EXPECT_FALSE(OpenMenuBarOnF10(MSG{tree, WM_SYSKEYDOWN, VK_F10, 0, 0, {}}, window->hwnd()));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  // A key for a window outside the main window is not taken.
  EXPECT_FALSE(OpenMenuBarOnF10(MSG{GetDesktopWindow(), WM_SYSKEYDOWN, VK_F10, 0, 0, {}}, window->hwnd()));
  // None of the refused keys posted a request.
  EXPECT_FALSE(posted());
}

TEST_F(MainWindowTest, MenuShortcutsStandInTheirOwnColumn) {
  Open();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  // The menu font from the non-client metrics, the font the menus are drawn in.
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HDC dc = GetDC(window->hwnd());
  const HGDIOBJ old = SelectObject(dc, font);
  // With the box starting at 0, DT_CALCRECT leaves the text's width in `right`.
  const auto width = [dc](const std::wstring& text) {
    RECT box{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
    return static_cast<int>(box.right);
  };
  SIZE space{};
  GetTextExtentPoint32W(dc, L"  ", 2, &space);
  HMENU bar = GetMenu(window->hwnd());
  for (int menu = 0; menu < GetMenuItemCount(bar); ++menu) {
    HMENU popup = GetSubMenu(bar, menu);
    // The column starts where the longest caption ends: a shortcut must
    // still stand apart from its own caption by at least two blanks.
    int column = 0;
    std::vector<std::pair<std::wstring, std::wstring>> items;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      wchar_t text[128]{};
      GetMenuStringW(popup, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
      const std::wstring line(text);
      const std::size_t tab = line.find(L'\t');
      // The column is the widest caption part before the tab, over every item, with or without a
      // shortcut.
      column = std::max(column, width(line.substr(0, tab)));
      if (tab != std::wstring::npos) items.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    for (const auto& [caption, shortcut] : items) {
      const std::size_t ink = shortcut.find_first_not_of(L' ');
      // The gap is the room from the caption's end to the column plus the shortcut's leading
      // blanks. For example, column 120, caption 100 and leading blanks 8 give 28, which must
      // reach two blanks' width.
      const int gap = column - width(caption) + width(shortcut.substr(0, ink));
      EXPECT_GE(gap, space.cx) << std::string(caption.begin(), caption.end());
    }
  }
  SelectObject(dc, old);
  ReleaseDC(window->hwnd(), dc);
  DeleteObject(font);
}

TEST_F(MainWindowTest, EveryDialogShowsItsTextsWhole) {
  Open();
  Select(window->userView(), u"TEMP");
  std::vector<std::wstring> problems;
  // Each handler collects what TextsNotShownWhole reports, prefixed by `name`, then posts Cancel
  // so the modal command returns.
  const auto inspect = [&problems](const wchar_t* name) {
    return [&problems, name](HWND dialog) {
      for (const std::wstring& problem : test::TextsNotShownWhole(dialog)) problems.push_back(name + (L": " + problem));
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
  };
  test::WhenDialogOpens(L"New variable", inspect(L"new variable"));
  window->RunCommand(C::EditAddVariable);
  // Registers the entry dialog's handler before Add. After that dialog is inspected and cancelled
  // inside the click, the Options dialog itself is inspected and cancelled.
  test::WhenDialogOpens(L"Options", [&](HWND options) {
    test::WhenDialogOpens(L"Variable", inspect(L"exclusion entry"));
    SendMessageW(GetDlgItem(options, 108), BM_CLICK, 0, 0);  // Add...
    inspect(L"options")(options);
  });
  window->RunCommand(C::FileOptions);
  test::WhenDialogOpens(L"Find", inspect(L"find"));
  window->RunCommand(C::EditFind);
  // Every problem is reported, not just the first.
  for (const std::wstring& problem : problems) ADD_FAILURE() << std::string(problem.begin(), problem.end());
}

}  // namespace
}  // namespace zelkora::ui
