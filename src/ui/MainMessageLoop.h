#pragma once
// The main window's message loop. Shortcuts go before the focused control
// sees a key; the idle work runs whenever the queue runs empty, and before
// a key typed ahead, so that its shortcut follows the state the previous
// key left.
#include <windows.h>

#include <functional>

namespace zelkora::ui {

struct MessageLoopParts {
  // True when it took the message as a shortcut.
  std::function<bool(MSG& message)> takeShortcut;
  std::function<void()> idle;
  // Once, the first time the queue runs empty: the window has shown and is
  // about to wait for input.
  std::function<void()> firstWait;
};

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop(const MessageLoopParts& parts);

}  // namespace zelkora::ui
