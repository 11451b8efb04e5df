#include "DialogDriver.h"

#include <string>
#include <utility>

namespace zelkora::test {
namespace {

std::function<void(HWND)>& PendingAction() {
  static std::function<void(HWND)> action;
  return action;
}

std::wstring& PendingTitle() {
  static std::wstring title;
  return title;
}

UINT_PTR g_timer = 0;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t className[16]{};
  GetClassNameW(window, className, 16);
  const bool titled = PendingTitle().empty() || WindowText(window) == PendingTitle();
  if (std::wstring(className) == L"#32770" && IsWindowVisible(window) && titled) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;
  KillTimer(nullptr, g_timer);
  g_timer = 0;
  auto action = std::move(PendingAction());
  PendingAction() = nullptr;
  if (action) action(dialog);
}

}  // namespace

void WhenDialogOpens(std::function<void(HWND)> action) { WhenDialogOpens(std::wstring(), std::move(action)); }

void WhenDialogOpens(const std::wstring& title, std::function<void(HWND)> action) {
  PendingAction() = std::move(action);
  PendingTitle() = title;
  g_timer = SetTimer(nullptr, 0, 30, OnTimer);
}

void PressKey(HWND dialog, WORD virtualKey) {
  HWND target = GetFocus();
  if (target == nullptr) target = dialog;
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
  PostMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
}

void ClickCloseBox(HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace zelkora::test
