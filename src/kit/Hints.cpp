#include "kit/Hints.h"

#include <commctrl.h>

#include <cwchar>
#include <iterator>

#include "kit/Dpi.h"

namespace zelkora::kit {
namespace {

// Wide enough for a multi-line hint; any width makes line breaks count.
constexpr int kMaxHintWidth = 400;

void SetHidePause(HWND tooltip) {
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kHintHidePauseMs, 0));
}

bool HasClass(HWND window, const wchar_t* wanted) {
  wchar_t className[64]{};
  return GetClassNameW(window, className, static_cast<int>(std::size(className))) != 0 &&
         _wcsicmp(className, wanted) == 0;
}

BOOL CALLBACK MakeToolbarTips(HWND child, LPARAM) {
  // A toolbar may make its tooltip window only when first asked for it.
  if (HasClass(child, TOOLBARCLASSNAMEW)) SendMessageW(child, TB_GETTOOLTIPS, 0, 0);
  return TRUE;
}

BOOL CALLBACK KeepUpIfOwnedBy(HWND window, LPARAM root) {
  if (HasClass(window, TOOLTIPS_CLASSW) && GetAncestor(window, GA_ROOTOWNER) == reinterpret_cast<HWND>(root)) {
    SetHidePause(window);
  }
  return TRUE;
}

}  // namespace

void KeepHintsUp(HWND root) {
  EnumChildWindows(root, &MakeToolbarTips, 0);
  // Tooltips are top-level windows, owned by the top level of their control.
  EnumThreadWindows(GetCurrentThreadId(), &KeepUpIfOwnedBy, reinterpret_cast<LPARAM>(root));
}

HWND CreateControlHints(HWND dialog) {
  HWND hints = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (hints == nullptr) return nullptr;
  SendMessageW(hints, TTM_SETMAXTIPWIDTH, 0, Scale(kMaxHintWidth, DpiOf(dialog)));
  SetHidePause(hints);
  return hints;
}

void AddControlHint(HWND hints, HWND control, const std::wstring& text) {
  if (hints == nullptr || control == nullptr) return;
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The tooltip copies the text.
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(hints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace zelkora::kit
