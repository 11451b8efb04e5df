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

namespace {

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t className[32]{};
  GetClassNameW(window, className, 32);
  return lstrcmpiW(className, name) == 0;
}

// Where the text of a text control stands in dialog coordinates; empty for
// other controls.
RECT TextArea(HWND dialog, HWND control) {
  const std::wstring text = WindowText(control);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  const DWORD kind = style & 0x1F;
  const bool label = IsClass(control, L"STATIC") && (kind == SS_LEFT || kind == SS_LEFTNOWORDWRAP);
  const bool box = IsClass(control, L"BUTTON") && (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX ||
                                                   kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON);
  if (text.empty() || !(label || box)) return {};
  RECT measured{};
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT bounds{};
  GetWindowRect(control, &bounds);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
  // A label's text stands at its top; a box's text in the middle of its height.
  const int indent = box ? GetSystemMetricsForDpi(SM_CXMENUCHECK, GetDpiForWindow(dialog)) : 0;
  const int top = box ? bounds.top + (bounds.bottom - bounds.top - measured.bottom) / 2 : bounds.top;
  return {bounds.left + indent, top, bounds.left + indent + measured.right, top + measured.bottom};
}

}  // namespace

std::vector<std::wstring> TextsNotShownWhole(HWND dialog) {
  std::vector<std::wstring> problems;
  RECT client{};
  GetClientRect(dialog, &client);
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control)) continue;
    const RECT text = TextArea(dialog, control);
    if (IsRectEmpty(&text)) continue;
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    const std::wstring name = L"'" + WindowText(control) + L"'";
    if (text.right > bounds.right || text.bottom > bounds.bottom) problems.push_back(name + L" is cut or wrapped");
    if (text.right > client.right || bounds.right > client.right) problems.push_back(name + L" reaches outside");
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
      const auto kind = static_cast<DWORD>(GetWindowLongPtrW(other, GWL_STYLE)) & 0x1F;
      if (other == control || !IsWindowVisible(other) || (IsClass(other, L"BUTTON") && kind == BS_GROUPBOX)) continue;
      RECT covered{};
      GetWindowRect(other, &covered);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&covered), 2);
      RECT overlap{};
      if (IntersectRect(&overlap, &covered, &text)) problems.push_back(name + L" is covered by '" + WindowText(other) + L"'");
    }
  }
  return problems;
}

}  // namespace zelkora::test
