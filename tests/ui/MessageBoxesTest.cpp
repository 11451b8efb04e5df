#include "dialogs/MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "dialogs/WinPrompts.h"

namespace zelkora::ui {
namespace {

using test::WhenDialogOpens;

enum class Box { OkError, YesNo, YesNoCancel };
enum class Gesture { Enter, Escape, CloseBox };

int ShowBox(Box box) {
  switch (box) {
    case Box::OkError: return TfrmOK::createAndShowModal(nullptr, u"Something failed", MessageKind::Error);
    case Box::YesNo: return TfrmYesNo::createAndShowModal(nullptr, u"Are you sure?");
    case Box::YesNoCancel: return TfrmYesNoCancel::createAndShowModal(nullptr, u"Do you want to save the changes?");
  }
  return -1;
}

TEST(MessageBoxes, KeysAndCloseBoxGiveTheirResults) {
  struct Case {
    Box box;
    Gesture gesture;
    int expected;
  };
  const Case cases[] = {
      {Box::OkError, Gesture::Enter, 1},      {Box::OkError, Gesture::Escape, 1},
      {Box::OkError, Gesture::CloseBox, 2},   {Box::YesNo, Gesture::Enter, 6},
      {Box::YesNo, Gesture::Escape, 7},       {Box::YesNo, Gesture::CloseBox, 2},
      {Box::YesNoCancel, Gesture::Enter, 6},  {Box::YesNoCancel, Gesture::Escape, 2},
      {Box::YesNoCancel, Gesture::CloseBox, 2},
  };
  for (const Case& c : cases) {
    WhenDialogOpens([gesture = c.gesture](HWND dialog) {
      if (gesture == Gesture::CloseBox) test::ClickCloseBox(dialog);
      else test::PressKey(dialog, gesture == Gesture::Enter ? VK_RETURN : VK_ESCAPE);
    });
    EXPECT_EQ(ShowBox(c.box), c.expected) << static_cast<int>(c.box) << "/" << static_cast<int>(c.gesture);
  }
}

TEST(MessageBoxes, TitlesTextAndFocus) {
  struct Case {
    std::function<int()> show;
    std::wstring title;
    std::wstring focused;  // caption of the focused button
  };
  const Case cases[] = {
      {[] { return TfrmOK::createAndShowModal(nullptr, u"Search string 'x' not found", MessageKind::Information); },
       L"Information", L"OK"},
      {[] { return TfrmOK::createAndShowModal(nullptr, u"Search string 'x' not found", MessageKind::Error); },
       L"Error", L"OK"},
      {[] { return TfrmYesNo::createAndShowModal(nullptr, u"Search string 'x' not found"); }, L"Confirm", L"&Yes"},
      {[] { return TfrmYesNoCancel::createAndShowModal(nullptr, u"Search string 'x' not found"); }, L"Warning",
       L"&Yes"},
  };
  for (const Case& c : cases) {
    std::wstring title, focused, text;
    WhenDialogOpens([&](HWND dialog) {
      title = test::WindowText(dialog);
      focused = test::WindowText(GetFocus());
      text = test::WindowText(GetDlgItem(dialog, 101));
      test::ClickCloseBox(dialog);
    });
    EXPECT_EQ(c.show(), 2);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(focused, c.focused) << c.title;
    EXPECT_EQ(text, L"Search string 'x' not found");
  }
}

// A box asked for while a dialog of the window is open belongs to that
// dialog, and when it closes the control that had the keyboard has it again.
TEST(MessageBoxes, ABoxOverAnOpenDialogBelongsToItAndGivesTheFocusBack) {
  const HWND main = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(main, nullptr);
  WinPrompts prompts(main);
  HWND outer = nullptr;
  HWND innerOwner = nullptr;
  HWND focusBefore = nullptr;
  HWND focusAfter = nullptr;
  WhenDialogOpens(L"Confirm", [&](HWND dialog) {
    outer = dialog;
    focusBefore = GetFocus();
    WhenDialogOpens(L"Information", [&](HWND inner) {
      innerOwner = GetWindow(inner, GW_OWNER);
      test::PressKey(inner, VK_RETURN);
    });
    prompts.ShowMessage(u"Error downloading new version", MessageKind::Information);
    focusAfter = GetFocus();
    test::PressKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(TfrmYesNo::createAndShowModal(main, u"Are you sure?"), 7);
  EXPECT_EQ(innerOwner, outer);
  ASSERT_NE(focusBefore, nullptr);
  EXPECT_EQ(focusAfter, focusBefore);
  DestroyWindow(main);
}

}  // namespace
}  // namespace zelkora::ui
