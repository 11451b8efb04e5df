#pragma once
// F10 opens the menu bar, as in any Windows program. The system's default
// handling does so when the key reaches it, which Wine's does not always;
// the message loop asks here first.
#include <windows.h>

namespace zelkora::ui {

// For F10 (without Shift, which opens the context menu) pressed in `window`
// or one of its controls, while `window` has a menu bar: posts the request
// that enters the menu bar and returns true, the key handled.
bool OpenMenuBarOnF10(const MSG& message, HWND window);

}  // namespace zelkora::ui
