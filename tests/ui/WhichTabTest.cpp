// The Which tab of the main window over real files in the Wine prefix: it
// names the program that would run and follows the trees before they are
// saved.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/FileSystemWin.h"
#include "platform/FolderWatchWin.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"
#include "ui/TreeDragDrop.h"

namespace zelkora::ui {
namespace {

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Two folders under C:\, each holding zk.exe; removed again at the end.
class ProgramFolders {
 public:
  ProgramFolders() {
    root_ = L"C:\\zelkora-which-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(root_.c_str(), nullptr);
    for (const wchar_t* name : {L"\\sys", L"\\user"}) {
      const std::wstring folder = root_ + name;
      CreateDirectoryW(folder.c_str(), nullptr);
      const HANDLE file = CreateFileW((folder + L"\\zk.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  ~ProgramFolders() {
    for (const wchar_t* name : {L"\\sys", L"\\user"}) {
      DeleteFileW((root_ + name + L"\\zk.exe").c_str());
      RemoveDirectoryW((root_ + name).c_str());
    }
    RemoveDirectoryW(root_.c_str());
  }
  ProgramFolders(const ProgramFolders&) = delete;
  ProgramFolders& operator=(const ProgramFolders&) = delete;

  std::u16string System() const { return platform::ToUtf16(root_ + L"\\sys"); }
  std::u16string User() const { return platform::ToUtf16(root_ + L"\\user"); }

 private:
  std::wstring root_;
};

class WhichTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"Path", folders.System() + u";C:\\missing",
                     RegType::ExpandString);
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"PATHEXT", u".COM;.EXE;.BAT;.CMD");
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", folders.User(), RegType::ExpandString);
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {},    true,       u""};
    if (watchFolders) {
      services.makeFolderWatch = [](std::function<void()> changed) {
        return std::make_shared<platform::WinFolderWatch>(std::move(changed));
      };
    }
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    Pump();
  }
  void TearDown() override { window.reset(); }

  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Until the page's search has shown its rows: it runs on a thread of its own.
  void Settle() const {
    Pump();
    const DWORD start = GetTickCount();
    while (window->whichView().Searching() && GetTickCount() - start < 10000) {
      Sleep(5);
      Pump();
    }
    EXPECT_FALSE(window->whichView().Searching()) << "the search did not end";
  }
  // As a click on the tab would.
  void PickWhichTab() {
    InformationPanel& panel = window->information();
    SendMessageW(panel.Tabs(), TCM_SETCURSEL, 2, 0);
    NMHDR header{panel.Tabs(), 1, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(panel.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
    Pump();
  }
  // What OLE does when the focused node of `from` is dropped on the upper
  // part of `target`'s row in `to`.
  DWORD DragOnto(TreeView& from, TreeView& to, const TreeNode& target) {
    const std::optional<RECT> row = to.RowRect(target);
    EXPECT_TRUE(row);
    std::unique_ptr<TreeDataObject> data = from.MakeDragData();
    IDropTarget* drop = to.DropTarget();
    if (!row || !data || drop == nullptr) return DROPEFFECT_NONE;
    POINT point{row->left + 40, row->top + 1};
    ClientToScreen(to.hwnd(), &point);
    DWORD effect = DROPEFFECT_MOVE;
    drop->DragEnter(data.get(), MK_LBUTTON, {point.x, point.y}, &effect);
    effect = DROPEFFECT_MOVE;
    drop->Drop(data.get(), 0, {point.x, point.y}, &effect);
    Pump();
    return effect;
  }
  // One tick of the window's validation timer.
  void Tick() {
    SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
    Pump();
  }

  std::u16string Cell(int row, int column) const {
    wchar_t buffer[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(window->whichView().list(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return platform::ToUtf16(buffer);
  }
  int RowCount() const { return static_cast<int>(SendMessageW(window->whichView().list(), LVM_GETITEMCOUNT, 0, 0)); }
  // "Runs|C:\...\zk.exe|System|1": result, file, scope and element number.
  std::u16string Row(int row) const {
    return Cell(row, 0) + u"|" + Cell(row, 1) + u"|" + Cell(row, 2) + u"|" + Cell(row, 4);
  }

  bool watchFolders = false;
  ProgramFolders folders;
  MemoryRegistry registry;
  platform::WinFileSystem& fileSystem = testing::Lasting<platform::WinFileSystem>();
  testing::ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(WhichTabTest, NamesTheWinnerAndFollowsAnUnsavedMove) {
  PickWhichTab();
  SetWindowTextW(window->whichView().edit(), L"zk");
  Settle();
  ASSERT_EQ(RowCount(), 3);
  EXPECT_EQ(Row(0), u"Runs|" + folders.System() + u"\\zk.exe|System|1");
  EXPECT_EQ(Row(1), u"Skipped: directory not found|C:\\missing|System|2");
  EXPECT_EQ(Row(2), u"Shadowed|" + folders.User() + u"\\zk.exe|User|1");

  // Return in the name box shows the element whose file runs; Down goes on
  // to the list.
  TETree& user = window->editor().UserTree();
  SetFocus(window->whichView().edit());
  SendMessageW(window->whichView().edit(), WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  EXPECT_EQ(window->editor().SystemTree().GetFocusedNode(),
            window->editor().SystemTree().FindVariable(u"PATH")->Children()[0].get());
  EXPECT_EQ(GetFocus(), window->systemView().hwnd());
  SetFocus(window->whichView().edit());
  SendMessageW(window->whichView().edit(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(GetFocus(), window->whichView().list());
  EXPECT_EQ(SendMessageW(window->whichView().list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);

  // The user's element is dragged into the system PATH, ahead of the system's.
  TETree& system = window->editor().SystemTree();
  const TreeNode& first = *system.FindVariable(u"PATH")->Children()[0];
  system.ActivateNode(const_cast<TreeNode*>(&first));
  user.ActivateNode(user.FindVariable(u"PATH")->Children()[0].get());
  Pump();
  EXPECT_EQ(DragOnto(window->userView(), window->systemView(), first), DWORD{DROPEFFECT_MOVE});
  Tick();
  Settle();
  ASSERT_GE(RowCount(), 3);
  EXPECT_EQ(Row(0), u"Runs|" + folders.User() + u"\\zk.exe|System|1");
  EXPECT_EQ(Row(1), u"Shadowed|" + folders.System() + u"\\zk.exe|System|2");
  EXPECT_EQ(Row(2), u"Skipped: directory not found|C:\\missing|System|3");
  EXPECT_EQ(registry.GetText(RegRoot::LocalMachine, kSystemKey, u"Path"), folders.System() + u";C:\\missing");

  // A double-click on a row shows its element in its tree.
  const HWND list = window->whichView().list();
  RECT item{};
  item.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
  const LPARAM point = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(list, WM_LBUTTONUP, 0, point);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  SendMessageW(list, WM_LBUTTONUP, 0, point);
  Settle();
  EXPECT_EQ(system.GetFocusedNode(), system.FindVariable(u"PATH")->Children()[1].get());
  EXPECT_EQ(GetFocus(), window->systemView().hwnd());

  // So does Return on the row that has the list's focus.
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
  ASSERT_GE(RowCount(), 1);
  EXPECT_EQ(Row(0), u"Runs|" + folders.User() + u"\\zk.exe|System|1");
  SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  EXPECT_EQ(system.GetFocusedNode(), system.FindVariable(u"PATH")->Children()[0].get());
  EXPECT_EQ(GetFocus(), window->systemView().hwnd());
}

TEST_F(WhichTabTest, NoNameNoRowsAndTheOtherTabsHideThePage) {
  PickWhichTab();
  EXPECT_TRUE(IsWindowVisible(window->whichView().hwnd()));
  EXPECT_EQ(GetFocus(), window->whichView().edit());
  EXPECT_EQ(RowCount(), 0);
  SetWindowTextW(window->whichView().edit(), L"C:\\zk");
  Settle();
  EXPECT_EQ(RowCount(), 0);
  window->information().SelectTab(InformationTab::Inspector);
  EXPECT_FALSE(IsWindowVisible(window->whichView().hwnd()));
}

// The search runs beside the window: Return before it ends waits for it,
// and a name typed over another shows only its own answer.
TEST_F(WhichTabTest, ASearchStillRunningIsAnsweredOrReplaced) {
  PickWhichTab();
  const HWND edit = window->whichView().edit();
  SetWindowTextW(edit, L"zk");
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  TETree& system = window->editor().SystemTree();
  EXPECT_EQ(system.GetFocusedNode(), system.FindVariable(u"PATH")->Children()[0].get());

  SetWindowTextW(edit, L"zkx");
  SetWindowTextW(edit, L"zk");
  SetWindowTextW(edit, L"zq");
  Settle();
  EXPECT_EQ(RowCount(), 1) << "only the missing folder's row";

  // Nor does a search's answer arrive once the box holds no name.
  SetWindowTextW(edit, L"zk");
  SetWindowTextW(edit, L"");
  Sleep(300);
  Settle();
  EXPECT_EQ(RowCount(), 0);
}

// After its rows change, the list shows its first row, wherever it was
// scrolled to.
TEST_F(WhichTabTest, NewRowsShowFromTheTop) {
  std::u16string path = folders.System();
  for (int i = 0; i < 40; ++i) path += u";C:\\missing" + platform::ToUtf16(std::to_wstring(i));
  TETree& system = window->editor().SystemTree();
  system.SetVariableValue(*system.FindVariable(u"Path"), path);
  PickWhichTab();
  const HWND list = window->whichView().list();
  SetWindowTextW(window->whichView().edit(), L"zk");
  Settle();
  ASSERT_GT(RowCount(), 40);
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(RowCount() - 1), FALSE);
  ASSERT_GT(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  // An edit shortens the list, which still scrolls.
  system.SetVariableValue(*system.FindVariable(u"Path"), path.substr(0, path.find(u";C:\\missing30")));
  Tick();
  Settle();
  ASSERT_EQ(RowCount(), 32);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(Cell(0, 0), u"Runs");
}

class WatchedWhichTabTest : public WhichTabTest {
 protected:
  WatchedWhichTabTest() { watchFolders = true; }
  void TearDown() override {
    WhichTabTest::TearDown();
    DeleteFileW(platform::ToWide(folders.User() + u"\\zk2.exe").c_str());
  }
  // Ticks as the window's timer would, for `ms`, or until `done`.
  template <typename Done>
  bool TickFor(DWORD ms, Done done) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
      Tick();
      if (done()) return true;
      Sleep(40);
    }
    return done();
  }
};

TEST_F(WatchedWhichTabTest, SearchesAgainWhenASearchedDirectoryChangesAndNotOnAPeriod) {
  PickWhichTab();
  SetWindowTextW(window->whichView().edit(), L"zk2");
  Settle();
  // A new watch may report a change at once: that search ends first.
  TickFor(1000, [] { return false; });
  Settle();
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Row(0), u"Skipped: directory not found|C:\\missing|System|2");

  // Past the period of unwatched directories, nothing is searched again.
  const std::uint64_t searches = window->whichView().SearchCount();
  TickFor(6000, [] { return false; });
  EXPECT_EQ(window->whichView().SearchCount(), searches);

  // A program made in a searched directory shows without a period's wait.
  const HANDLE file = CreateFileW(platform::ToWide(folders.User() + u"\\zk2.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(TickFor(4000, [this] { return !window->whichView().Searching() && RowCount() == 2; }));
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Row(1), u"Runs|" + folders.User() + u"\\zk2.exe|User|1");
}

// Alt and a letter that no menu title takes: the menu hands it to the
// window, whose labels and tabs answer as a dialog's would.
TEST_F(WhichTabTest, AltAndATabsOrLabelsLetterGoesThere) {
  const auto altKey = [this](wchar_t letter) {
    const LRESULT result = SendMessageW(window->hwnd(), WM_MENUCHAR, MAKEWPARAM(letter, 0),
                                        reinterpret_cast<LPARAM>(GetMenu(window->hwnd())));
    Pump();
    return HIWORD(result);
  };
  EXPECT_EQ(altKey(L'w'), MNC_CLOSE);
  EXPECT_EQ(window->information().SelectedTab(), InformationTab::Which);
  EXPECT_EQ(GetFocus(), window->whichView().edit());
  EXPECT_EQ(altKey(L'D'), MNC_CLOSE);
  EXPECT_EQ(window->information().SelectedTab(), InformationTab::Legend);
  EXPECT_EQ(altKey(L'L'), MNC_CLOSE);
  wchar_t className[32] = {};
  GetClassNameW(GetFocus(), className, 32);
  EXPECT_STREQ(className, L"ComboBox");
  EXPECT_NE(altKey(L'q'), MNC_CLOSE) << "no label or tab has q";
  EXPECT_EQ(window->information().SelectedTab(), InformationTab::Legend);
}

}  // namespace
}  // namespace zelkora::ui
