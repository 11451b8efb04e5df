// A window too narrow for the main toolbar offers the buttons it leaves out
// under the rebar's chevron.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "kit/Dpi.h"
#include "ui/MainWindow.h"
#include "ui/Menus.h"

namespace zelkora::ui {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedPrompts;

std::function<void(HWND menuWindow)>& PendingAction() {
  static std::function<void(HWND)> action;
  return action;
}

// Runs `action` on the popup menu's window once it shows.
void WhenMenuOpens(std::function<void(HWND menuWindow)> action) {
  PendingAction() = std::move(action);
  SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    if (auto action = std::exchange(PendingAction(), nullptr)) action(menu);
  });
}

class ToolbarChevronTest : public ::testing::Test {
 protected:
  void Open() {
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {}, true, u""};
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

  HWND Rebar() const { return FindWindowExW(window->hwnd(), nullptr, REBARCLASSNAMEW, nullptr); }
  HWND Toolbar() const { return FindWindowExW(Rebar(), nullptr, TOOLBARCLASSNAMEW, nullptr); }

  // The rebar's report of a push on the main band's chevron.
  void PushChevron() const {
    NMREBARCHEVRON pushed{};
    pushed.hdr = {Rebar(), static_cast<UINT_PTR>(GetDlgCtrlID(Rebar())), static_cast<UINT>(RBN_CHEVRONPUSHED)};
    pushed.uBand = 0;
    GetClientRect(Toolbar(), &pushed.rc);
    pushed.rc.left = pushed.rc.right - 10;
    SendMessageW(window->hwnd(), WM_NOTIFY, pushed.hdr.idFrom, reinterpret_cast<LPARAM>(&pushed));
  }

  // The command ids of the buttons beyond the toolbar's visible width.
  std::vector<int> HiddenButtons() const {
    RECT visible{};
    GetClientRect(Toolbar(), &visible);
    std::vector<int> ids;
    const int count = static_cast<int>(SendMessageW(Toolbar(), TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      TBBUTTON button{};
      RECT place{};
      SendMessageW(Toolbar(), TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
      SendMessageW(Toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place));
      if ((button.fsStyle & BTNS_SEP) == 0 && place.right > visible.right) ids.push_back(button.idCommand);
    }
    return ids;
  }

  MemoryRegistry registry;
  FakeFileSystem& fileSystem = testing::Lasting<FakeFileSystem>();
  ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(ToolbarChevronTest, TheChevronOffersTheHiddenButtonsAsTheyStand) {
  Open();
  const UINT dpi = DpiOf(window->hwnd());
  RECT frame{};
  GetWindowRect(window->hwnd(), &frame);
  MoveWindow(window->hwnd(), frame.left, frame.top, Scale(380, dpi), frame.bottom - frame.top, TRUE);
  Pump();
  window->OnIdle();
  const std::vector<int> hidden = HiddenButtons();
  ASSERT_FALSE(hidden.empty()) << "380 pixels show every button";
  EXPECT_EQ(hidden.back(), MenuIdOf(CommandId::HelpAbout));

  // A row of the menu per hidden button, in order, greyed and ticked as it is.
  std::vector<int> offered;
  std::vector<std::string> mismatches;
  WhenMenuOpens([&](HWND menuWindow) {
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
      const int id = static_cast<int>(GetMenuItemID(menu, item));
      if ((GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_SEPARATOR) != 0) continue;
      offered.push_back(id);
      const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
      const bool enabled = SendMessageW(Toolbar(), TB_ISBUTTONENABLED, id, 0) != 0;
      const bool checked = SendMessageW(Toolbar(), TB_ISBUTTONCHECKED, id, 0) != 0;
      if (((state & MF_GRAYED) == 0) != enabled || ((state & MF_CHECKED) != 0) != checked) {
        mismatches.push_back(std::to_string(id));
      }
    }
    EndMenu();
  });
  PushChevron();
  EXPECT_EQ(offered, hidden);
  EXPECT_TRUE(mismatches.empty()) << mismatches.front();

  // Choosing a row does what its button does: here, showing or hiding the
  // read-only variables, which stands among the last buttons at every DPI.
  const auto readOnly = std::find(hidden.begin(), hidden.end(), MenuIdOf(CommandId::ViewShowReadOnly));
  ASSERT_NE(readOnly, hidden.end());
  const bool shown = window->options().showReadonly;
  WhenMenuOpens([&](HWND) {
    for (auto row = hidden.begin(); row <= readOnly; ++row) PostMessageW(window->hwnd(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(window->hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  });
  PushChevron();
  EXPECT_NE(window->options().showReadonly, shown);
}

}  // namespace
}  // namespace zelkora::ui
