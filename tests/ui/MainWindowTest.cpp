#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <string>

#include "DialogDriver.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "settings/IniFileWin.h"

namespace zelkora::ui {
namespace {

using testing::FakeFileSystem;

using testing::ScriptedPrompts;
using C = CommandId;

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Switching the error mode can be made to fail as an allocation does.
class StarvedFileSystem : public FakeFileSystem {
 public:
  void EnterErrorMode() override {
    if (starved) throw std::bad_alloc();
    FakeFileSystem::EnterErrorMode();
  }
  bool starved = false;
};

// The main window over an in-memory registry, its prompts answered by script.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;C:\\b;C:\\c", RegType::ExpandString);
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"ComSpec", u"C:\\cmd.exe");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\a");
  }
  void TearDown() override { window.reset(); }

  void Open(bool writeAccess = true) {
    MainWindowServices services{registry, fileSystem, prompts,
                                [](std::u16string_view name) {
                                  return name == u"USERNAME" ? std::u16string(u"tester") : std::u16string();
                                },
                                [this] { ++broadcasts; }, writeAccess, iniPath};
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    Pump();
  }

  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Focuses `view` and the node of `name` (and its element `element`).
  void Select(TETreeView& view, std::u16string_view name, int element = -1) {
    SetFocus(view.hwnd());
    Pump();
    TETree& tree = view.tree();
    TNode* node = tree.FindVariable(name);
    ASSERT_NE(node, nullptr);
    if (element >= 0) node = node->Children()[static_cast<std::size_t>(element)].get();
    tree.ActivateNode(node);
    Pump();
    window->editor().Verify();
    window->OnIdle();
  }

  std::set<CommandId> Enabled() const {
    std::set<CommandId> enabled;
    for (const CommandInfo& command : Commands())
      if (window->IsCommandEnabledNow(command.id)) enabled.insert(command.id);
    return enabled;
  }

  std::optional<std::u16string> Stored(std::u16string_view name) const {
    return registry.GetText(RegRoot::CurrentUser, kUserKey, name);
  }

  MemoryRegistry registry;
  StarvedFileSystem fileSystem;
  ScriptedPrompts prompts;
  std::u16string iniPath;  // empty: the options live in `registry`
  int broadcasts = 0;
  std::unique_ptr<TfrmMain> window;
};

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
  for (const Case& c : cases) {
    Select(c.systemTree ? window->systemView() : window->userView(), c.variable, c.element);
    const std::set<CommandId> enabled = Enabled();
    for (CommandId id : c.mustBeOn) EXPECT_TRUE(enabled.count(id)) << c.what << ": " << CommandOf(id).name;
    for (CommandId id : c.mustBeOff) EXPECT_FALSE(enabled.count(id)) << c.what << ": " << CommandOf(id).name;
  }
}

TEST_F(MainWindowTest, EditSaveUndoFollowTheSavedPosition) {
  Open();
  Select(window->userView(), u"PATH", 0);
  window->RunCommand(C::EditMoveDown);
  window->OnIdle();
  EXPECT_TRUE(window->editor().IsModified());
  EXPECT_EQ(window->statusBar().FieldText(0), L"Modified");
  EXPECT_TRUE(window->IsCommandEnabledNow(C::FileSave));

  window->RunCommand(C::FileSave);
  EXPECT_EQ(Stored(u"PATH"), u"C:\\b;C:\\a;C:\\c");
  EXPECT_EQ(registry.GetType(RegRoot::CurrentUser, kUserKey, u"PATH"), RegType::ExpandString);
  EXPECT_EQ(broadcasts, 1);
  EXPECT_FALSE(window->IsCommandEnabledNow(C::FileSave));
  EXPECT_EQ(window->statusBar().FieldText(0), L"");
  EXPECT_FALSE(registry.GetText(RegRoot::CurrentUser, kUserKey, u"USERNAME")) << "read-only variables are not saved";

  window->RunCommand(C::EditUndo);
  EXPECT_TRUE(window->editor().IsModified());
  window->RunCommand(C::EditRedo);
  EXPECT_FALSE(window->editor().IsModified()) << "back at the saved position";
}

TEST_F(MainWindowTest, AnExceptionInATimerTickIsShownAndTheWindowKeepsItsEdits) {
  Open();
  Select(window->userView(), u"PATH", 0);
  window->RunCommand(C::EditMoveDown);
  window->editor().UserTree().SetElement(u"C:\\not-probed-yet");
  fileSystem.starved = true;
  prompts.shown.clear();
  SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(prompts.shown, std::vector<std::u16string>{u"Not enough memory"});
  ASSERT_TRUE(IsWindow(window->hwnd()));
  EXPECT_TRUE(window->editor().IsModified());
  EXPECT_EQ(window->editor().UserTree().GetValueByName(u"PATH"), u"C:\\b;C:\\not-probed-yet;C:\\c");

  fileSystem.starved = false;
  SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(prompts.shown.size(), 1u);
  EXPECT_FALSE(window->editor().UserTree().IsValid(*window->editor().UserTree().FindVariable(u"PATH")->Children()[1]));
}

TEST_F(MainWindowTest, RefreshAsksOnlyWhenModifiedAndOnlyNoKeepsTheEdits) {
  Open();
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditRefresh);
  EXPECT_TRUE(prompts.shown.empty());

  struct Case {
    ModalResult answer;
    bool keepsEdit;
  };
  for (const Case c : {Case{ModalResult::No, true}, Case{ModalResult::Cancel, false}, Case{ModalResult::Yes, false}}) {
    window->editor().ReloadTrees();
    Select(window->userView(), u"TEMP");
    window->RunCommand(C::EditDelete);
    prompts.answer = c.answer;
    window->RunCommand(C::EditRefresh);
    EXPECT_EQ(window->editor().UserTree().IsExist(u"TEMP"), !c.keepsEdit) << static_cast<int>(c.answer);
    EXPECT_EQ(window->editor().IsModified(), c.keepsEdit);
  }
}

TEST_F(MainWindowTest, CloseQueryWithUnsavedChanges) {
  Open();
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditDelete);

  prompts.answer = ModalResult::Cancel;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(window->hwnd())) << "Cancel keeps the window";
  EXPECT_EQ(prompts.shown.back(), u"Do you want to save the changes?");
  EXPECT_TRUE(Stored(u"TEMP"));

  prompts.answer = ModalResult::Yes;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(Stored(u"TEMP")) << "Yes saves before closing";
}

TEST_F(MainWindowTest, LoggingOffAsksLikeClosing) {
  Open();
  Select(window->userView(), u"TEMP");
  window->RunCommand(C::EditDelete);
  prompts.answer = ModalResult::Cancel;
  EXPECT_EQ(SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0), FALSE);
  EXPECT_EQ(prompts.shown.back(), u"Do you want to save the changes?");
  prompts.answer = ModalResult::Yes;
  EXPECT_EQ(SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_FALSE(Stored(u"TEMP"));
}

TEST_F(MainWindowTest, TheFocusComesBackToTheTreeThatHadIt) {
  Open();
  Select(window->systemView(), u"OS");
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
  window->RunCommand(C::FileSave);
  EXPECT_FALSE(Stored(u"TEMP"));
  EXPECT_TRUE(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"OS"));
}

TEST_F(MainWindowTest, NewVariableDialogValidatesTheName) {
  Open();
  Select(window->userView(), u"TEMP");
  struct Step {
    std::wstring typed;
    std::wstring message;
    bool okEnabled;
  };
  const Step steps[] = {
      {L" ", L"Variable name can't be empty", false},
      {L"path", L"This variable already exists", false},
      {L" NEW ", L"", true},
  };
  std::vector<std::wstring> messages;
  std::vector<bool> okStates;
  test::WhenDialogOpens([&](HWND dialog) {
    HWND edit = GetDlgItem(dialog, 100);
    for (const Step& step : steps) {
      SetWindowTextW(edit, step.typed.c_str());
      messages.push_back(test::WindowText(GetDlgItem(dialog, 101)));
      okStates.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  window->RunCommand(C::EditAddVariable);
  ASSERT_EQ(messages.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(messages[i], steps[i].message) << i;
    EXPECT_EQ(okStates[i], steps[i].okEnabled) << i;
  }
  EXPECT_TRUE(window->editor().UserTree().IsExist(u" NEW ")) << "the name is taken as typed";
  EXPECT_TRUE(window->editor().IsModified());
}

constexpr std::u16string_view kOptionsKey = u"Software\\Zelkora";

TEST_F(MainWindowTest, StartsFromTheStoredOptionsAndStoresThemAtClose) {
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
  EXPECT_EQ(placement.rcNormalPosition.bottom, 530);
  EXPECT_FALSE(window->editor().UserTree().FindVariable(u"USERNAME")->IsVisible()) << "read-only variables hidden";
  EXPECT_TRUE(window->statusBar().FieldText(1).empty()) << "registry mode has no status text";

  // The exit confirmation answered No: nothing is stored.
  prompts.answer = ModalResult::No;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(window->hwnd()));
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kOptionsKey).size(), 7u);

  MoveWindow(window->hwnd(), 60, 70, 720, 520, TRUE);
  window->RunCommand(C::ViewShowInformation);
  prompts.answer = ModalResult::Yes;
  HWND closed = window->hwnd();
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  EXPECT_EQ(registry.GetValueNames(RegRoot::CurrentUser, kOptionsKey).size(), 14u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"left"), 60u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"height"), 520u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"showInformation"), 1u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"showReadOnly"), 0u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\tbMain", u"Visible"), 0u);
}

TEST_F(MainWindowTest, AFailedSaveOfTheOptionsIsReportedAndTheWindowCloses) {
  Open();
  registry.DenyOpen(RegRoot::CurrentUser, kOptionsKey, RegAccess::Full);
  HWND closed = window->hwnd();
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.back().rfind(u"Error saving configuration:\r\n", 0), 0u)
      << std::string(prompts.shown.back().begin(), prompts.shown.back().end());
}

TEST_F(MainWindowTest, AnExclusionFromTheOptionsDialogReSplitsAtOnceAndIsKept) {
  Open();
  Select(window->userView(), u"PATH");
  ASSERT_EQ(window->editor().UserTree().FindVariable(u"PATH")->Children().size(), 3u);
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
  ASSERT_EQ(tree.FindVariable(u"PATH")->Children().size(), 1u) << "shown as one element";
  EXPECT_EQ(tree.GetElement(*tree.FindVariable(u"PATH")->Children()[0]), u"C:\\a;C:\\b;C:\\c");
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\Exclusions", u"PATH"), 1u);

  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  window.reset();
  Open();
  EXPECT_FALSE(window->options().GetExclusions().isSplit(u"Path"));
  EXPECT_EQ(window->editor().UserTree().FindVariable(u"PATH")->Children().size(), 1u);
}

TEST_F(MainWindowTest, AnIniFileBesideTheProgramTakesTheOptions) {
  wchar_t folder[MAX_PATH]{};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring file =
      std::wstring(folder) + L"zelkora-window-" + std::to_wstring(GetCurrentProcessId()) + L".ini";
  iniPath = std::u16string(reinterpret_cast<const char16_t*>(file.c_str()));
  struct Case {
    DWORD attributes;
    const wchar_t* status;
    bool written;
  };
  const Case cases[] = {{FILE_ATTRIBUTE_NORMAL, L"USB (portable) mode", true},
                        {FILE_ATTRIBUTE_READONLY, L"CD mode - options will not be saved", false}};
  for (const Case& c : cases) {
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
    EXPECT_EQ(written.KeyNames(u"Zelkora").size(), c.written ? 14u : 0u) << c.status;
    EXPECT_EQ(written.ReadString(u"Toolbars_tbMain", u"Visible"),
              c.written ? std::optional<std::u16string>(u"1") : std::nullopt)
        << c.status;
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
  }
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kOptionsKey)) << "the registry stays untouched";
}

}  // namespace
}  // namespace zelkora::ui
