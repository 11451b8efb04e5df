// The information panel's room: the bar above it, the height it keeps, and
// columns as wide as their texts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "kit/Dpi.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedPrompts;

// The user scope's key, relative to the current-user root of the in-memory registry.
constexpr std::u16string_view kUserKey = u"\\Environment";
// The system scope's key, relative to the local-machine root.
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// Where the window keeps its options; the panel height is stored here as "informationHeight".
constexpr std::u16string_view kOptionsKey = u"Software\\Zelkora";

class InformationLayoutTest : public ::testing::Test {
 protected:
  // Seeds two user variables and one system variable. Only C:\a exists in the fake file system, so
  // the other elements of PATH are missing paths.
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;C:\\b;C:\\c", RegType::ExpandString);
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\a");
  }
  void TearDown() override { window.reset(); }

  // Builds the window over the fixture's doubles. The services are the registry, the file system,
  // the prompts, an environment lookup that answers empty for every name, a broadcast that does
  // nothing, write access, and an empty ini path, so the options live in `registry`.
  void Open() {
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {}, true, u""};
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    // Runs what the start queued, so the layout has settled before the test measures it.
    Pump();
  }

  // Dispatches only the messages already queued for this thread and returns once the queue is
  // empty; it never waits for timers that fire later.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // The panel around the information tabs.
  HWND Panel() const { return GetParent(window->information().hwnd()); }
  // The height in screen pixels of the panel's whole window rectangle.
  int PanelHeight() const {
    RECT bounds{};
    GetWindowRect(Panel(), &bounds);
    return bounds.bottom - bounds.top;
  }
  // The splitter, looked up by its window class among the main window's direct children; nullptr
  // when there is none.
  HWND Bar() const { return FindWindowExW(window->hwnd(), nullptr, L"ZelkoraRowSplitter", nullptr); }

  // The user drags the bar `dy` pixels down (up when negative).
  void Drag(int dy) const {
    // The messages are sent, not posted, so the bar handles the press, the move and the release in
    // turn before this returns. For example, Drag(-100) moves the pointer from y 2 to y -98 in the
    // bar's client coordinates.
    const HWND bar = Bar();
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 2 + dy));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(20, 2 + dy));
  }

  MemoryRegistry registry;
  FakeFileSystem& fileSystem = testing::Lasting<FakeFileSystem>();
  ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

// The stored height is checked in pixels at the window's own DPI, so at 96 DPI the designed height
// is 163.
TEST_F(InformationLayoutTest, TheBarSetsThePanelsHeightWhichIsKeptWithTheWindow) {
  Open();
  ASSERT_NE(Bar(), nullptr);
  const UINT dpi = DpiOf(window->hwnd());
  EXPECT_EQ(PanelHeight(), Scale(163, dpi)) << "the designed height";
  Drag(-100);
  const int dragged = PanelHeight();
  // The bar moves the panel's edge pixel for pixel, so a drag 100 up makes the panel exactly 100
  // taller.
  EXPECT_EQ(dragged, Scale(163, dpi) + 100);
  // Far beyond the trees: they keep their minimum.
  Drag(-5000);
  const int highest = PanelHeight();
  RECT tree{};
  GetWindowRect(window->userView().hwnd(), &tree);
  EXPECT_GT(tree.bottom - tree.top, 0) << "the trees keep some room";
  // Dragging down by the difference lands back on `dragged`, so the clamp at the top kept no
  // offset between the pointer and the bar.
  Drag(highest - dragged);
  EXPECT_EQ(PanelHeight(), dragged);
  // The close stores the options, the panel height among them.
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, kOptionsKey, u"informationHeight"), static_cast<DWORD>(dragged));

  Open();
  EXPECT_EQ(PanelHeight(), dragged) << "kept from the last run";
  window.reset();

  // A hand-edited store: nonsense falls back to the designed height, a height
  // the window cannot hold leaves the trees their room.
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"informationHeight", 0);
  Open();
  EXPECT_EQ(PanelHeight(), Scale(163, dpi));
  window.reset();
  // The largest positive 32-bit value, clamped to the same limit the drag reached.
  registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"informationHeight", 0x7FFFFFFF);
  Open();
  EXPECT_EQ(PanelHeight(), highest);
}

// Every cell's text fits its column, so none ends in an ellipsis; where all
// fit, no scroll bar shows.
TEST_F(InformationLayoutTest, EveryColumnHoldsItsTexts) {
  Open();
  // Focuses the user tree and activates TEMP. The tick of timer 1 and the pump then let the
  // inspector fill with that variable's rows.
  SetFocus(window->userView().hwnd());
  window->userView().tree().ActivateNode(window->userView().tree().FindVariable(u"TEMP"));
  SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
  Pump();
  std::vector<std::string> problems;
  // Compares each cell's text width, as the list measures it in its own font, with its column's
  // width. A cell of at most 511 characters is read whole into the buffer.
  const auto check = [&problems](const char* name, HWND list) {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        wchar_t text[512] = {};
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = text;
        cell.cchTextMax = 512;
        // The row goes in wParam and the column in the item's iSubItem.
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        const auto needed = SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text));
        if (needed > SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)) {
          problems.push_back(std::string(name) + ": row " + std::to_string(row) + ", column " + std::to_string(column));
        }
      }
    }
  };
  const HWND inspector = window->information().Grid(InformationTab::Inspector);
  ASSERT_GT(SendMessageW(inspector, LVM_GETITEMCOUNT, 0, 0), 0);
  check("Inspector", inspector);
  // With every cell fitting, the inspector must not carry a horizontal scroll bar.
  EXPECT_EQ(GetWindowLongPtrW(inspector, GWL_STYLE) & WS_HSCROLL, 0) << "a scroll bar with nothing to scroll to";
  check("Legend", window->information().Grid(InformationTab::Legend));

  // Typing into the which view's edit starts a search. The loop pumps every 5 ms until the search
  // ends, or for ten seconds at most.
  SetWindowTextW(window->whichView().edit(), L"zk");
  const DWORD start = GetTickCount();
  do {
    Sleep(5);
    Pump();
  } while (window->whichView().Searching() && GetTickCount() - start < 10000);
  ASSERT_GT(SendMessageW(window->whichView().list(), LVM_GETITEMCOUNT, 0, 0), 0);
  check("Which", window->whichView().list());
  // Cut cells are collected first, so a single failure lists every one of them rather than
  // stopping at the first.
  for (const std::string& problem : problems) ADD_FAILURE() << problem << " is cut";
}

}  // namespace
}  // namespace zelkora::ui
