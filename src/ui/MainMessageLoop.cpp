/*
 * Pumps messages until WM_QUIT, offering each to the shortcut handler before translation, and runs
 * idle work whenever the queue empties and before each key press.
 */
#include "ui/MainMessageLoop.h"

namespace zelkora::ui {

int RunMessageLoop(const MessageLoopParts& parts) {
  MSG message{};
  bool waited = false;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) parts.idle();
      if (parts.takeShortcut(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    parts.idle();
    if (!waited) {
      waited = true;
      parts.firstWait();
    }
    WaitMessage();
  }
}

}  // namespace zelkora::ui
