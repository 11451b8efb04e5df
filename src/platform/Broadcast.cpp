#include "platform/Broadcast.h"

#include <windows.h>

namespace zelkora::platform {

void BroadcastEnvironmentChange(std::chrono::milliseconds timeoutPerWindow) {
  // Nobody can act on a window that did not answer, so the outcome is not examined.
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                      SMTO_ABORTIFHUNG, static_cast<UINT>(timeoutPerWindow.count()), &answer);
}

}  // namespace zelkora::platform
