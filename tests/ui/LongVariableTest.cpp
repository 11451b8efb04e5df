// A variable of thousands of elements in the real main window: the keyboard,
// the scroll bar and the wheel reach its last element, and the model's focus
// follows the rows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <string_view>

#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {
namespace {

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr int kElements = 3000;

std::u16string ElementText(int i) { return platform::ToUtf16(L"C:\\p\\" + std::to_wstring(i)); }

class LongVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ZPATH sorts last, so that its last element is the tree's last row.
    std::u16string value;
    for (int i = 0; i < kElements; ++i) {
      if (i > 0) value += u';';
      value += ElementText(i);
      if (i % 2 == 0) fileSystem.AddDirectory(ElementText(i));
    }
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"ZPATH", value, RegType::ExpandString);
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"Path", u"C:\\Windows", RegType::ExpandString);
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {}, true};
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

  TreeView& view() { return window->userView(); }
  HWND hwnd() { return view().hwnd(); }
  TETree& tree() { return window->editor().UserTree(); }
  const TreeNode& Long() { return *tree().FindVariable(u"ZPATH"); }
  const TreeNode* LastElement() { return Long().Children().back().get(); }

  // The long variable focused and expanded with the Right key, as a user
  // would; the next input comes at once, before the window is idle.
  void ExpandLong() {
    SetFocus(hwnd());
    tree().ActivateNode(const_cast<TreeNode*>(&Long()));
    Pump();
    SendMessageW(hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  }
  void Key(UINT key) {
    SendMessageW(hwnd(), WM_KEYDOWN, key, 0);
    Pump();
  }
  HTREEITEM Item(UINT relation, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(hwnd(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  }
  const TreeNode* NodeOf(HTREEITEM item) {
    if (item == nullptr) return nullptr;
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    if (!SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return nullptr;
    return reinterpret_cast<const TreeNode*>(info.lParam);
  }
  // The node of the lowest row the window shows in full.
  const TreeNode* LowestShown() {
    HTREEITEM item = Item(TVGN_FIRSTVISIBLE);
    const auto count = static_cast<int>(SendMessageW(hwnd(), TVM_GETVISIBLECOUNT, 0, 0));
    for (int i = 1; i < count && item != nullptr; ++i) {
      HTREEITEM next = Item(TVGN_NEXTVISIBLE, item);
      if (next == nullptr) break;
      item = next;
    }
    return NodeOf(item);
  }

  MemoryRegistry registry;
  testing::FakeFileSystem& fileSystem = testing::Lasting<testing::FakeFileSystem>();
  testing::ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(LongVariableTest, EndSelectsTheLastElementAndTheModelFollows) {
  ExpandLong();
  Key(VK_END);
  EXPECT_EQ(NodeOf(Item(TVGN_CARET)), LastElement());
  EXPECT_EQ(tree().GetFocusedNode(), LastElement());
  EXPECT_EQ(LowestShown(), LastElement());

  Key(VK_HOME);
  EXPECT_EQ(tree().GetFocusedNode(), tree().GetFirstVisible());
  Key(VK_END);
  Key(VK_UP);
  EXPECT_EQ(tree().GetFocusedNode(), Long().Children()[kElements - 2].get());

  // The commands act on the rows reached so: an edit of the last element.
  Key(VK_END);
  window->RunCommand(CommandId::EditEditAsText);
  ASSERT_NE(view().InPlaceEdit(), nullptr);
  for (wchar_t c : std::wstring_view(L"D:\\x")) SendMessageW(view().InPlaceEdit()->hwnd(), WM_CHAR, c, 0);
  SendMessageW(view().InPlaceEdit()->hwnd(), WM_KEYDOWN, VK_RETURN, 0);
  Pump();
  EXPECT_EQ(tree().GetElement(*Long().Children().back()), u"D:\\x");
}

// The expand makes what a screen can show at once; the timer makes the rest
// while the window is idle.
TEST_F(LongVariableTest, TheExpandMakesAScreenfulAndTheTimerTheRest) {
  ExpandLong();
  HTREEITEM variable = Item(TVGN_CARET);
  ASSERT_EQ(NodeOf(variable), &Long());
  const auto rows = [&] {
    int count = 0;
    for (HTREEITEM row = Item(TVGN_CHILD, variable); row != nullptr; row = Item(TVGN_NEXT, row)) ++count;
    return count;
  };
  const int shown = static_cast<int>(SendMessageW(hwnd(), TVM_GETVISIBLECOUNT, 0, 0));
  EXPECT_GE(rows(), shown);
  EXPECT_LT(rows(), kElements);
  for (int wait = 0; wait < 500 && rows() < kElements; ++wait) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
  EXPECT_EQ(rows(), kElements);
  EXPECT_EQ(NodeOf(Item(TVGN_LASTVISIBLE)), LastElement());
}

// The row of a value longer than any screen holds its start, a character
// per pixel of the screens at most.
TEST_F(LongVariableTest, TheVariableRowHoldsWhatAScreenCanShowOfTheValue) {
  HTREEITEM row = Item(TVGN_ROOT);
  while (row != nullptr && NodeOf(row) != &Long()) row = Item(TVGN_NEXT, row);
  ASSERT_NE(row, nullptr);
  TVITEMW info{};
  std::wstring text(1 << 16, L'\0');
  info.mask = TVIF_TEXT;
  info.hItem = row;
  info.pszText = text.data();
  info.cchTextMax = static_cast<int>(text.size());
  ASSERT_TRUE(SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
  text.resize(std::wcslen(info.pszText));
  const std::wstring whole = platform::ToWide(tree().GetNodeAsText(Long()));
  const auto width = static_cast<std::size_t>(GetSystemMetrics(SM_CXVIRTUALSCREEN));
  ASSERT_GT(whole.size(), width);
  EXPECT_EQ(text, whole.substr(0, width));
}

TEST_F(LongVariableTest, TheThumbAndTheWheelReachTheLastElement) {
  ExpandLong();
  // A drag of the thumb in ten steps to the bottom of the range the scroll
  // bar has at each step, then its release.
  SCROLLINFO info{sizeof(info), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(hwnd(), SB_VERT, &info));
  SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, info.nPos), 0);
  int bottom = 0;
  for (int step = 1; step <= 10; ++step) {
    ASSERT_TRUE(GetScrollInfo(hwnd(), SB_VERT, &info));
    bottom = info.nMax - static_cast<int>(info.nPage) + 1;
    SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, bottom * step / 10), 0);
    UpdateWindow(hwnd());
  }
  SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, bottom), 0);
  SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  Pump();
  EXPECT_EQ(LowestShown(), LastElement());
  ASSERT_TRUE(GetScrollInfo(hwnd(), SB_VERT, &info));
  EXPECT_EQ(info.nPos, bottom) << "the thumb stays where it was let go";

  // The wheel, from the top again, right after the expand.
  tree().FullCollapse();
  Pump();
  ExpandLong();
  RECT client{};
  GetClientRect(hwnd(), &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(hwnd(), &centre);
  for (int i = 0; i < kElements && LowestShown() != LastElement(); ++i) {
    SendMessageW(hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(centre.x, centre.y));
    UpdateWindow(hwnd());
  }
  Pump();
  EXPECT_EQ(LowestShown(), LastElement());
}

}  // namespace
}  // namespace zelkora::ui
