#include "ui/MenuKey.h"

namespace zelkora::ui {

bool OpenMenuBarOnF10(const MSG& message, HWND window) {
  if (message.message != WM_SYSKEYDOWN || message.wParam != VK_F10) return false;
  if ((GetKeyState(VK_SHIFT) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0) return false;
  if (window == nullptr || GetMenu(window) == nullptr) return false;
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  // SC_KEYMENU with no letter selects the first menu title, as the release
  // of F10 does in the system's own handling.
  return PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0) != FALSE;
}

}  // namespace zelkora::ui
