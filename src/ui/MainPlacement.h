#pragma once
// Where the main window stands on the screen: centred at its designed size
// at first, then where the options say it was at the last close.
#include <windows.h>

#include "settings/Options.h"

namespace zelkora::ui {

// The main window's outer size for its designed client area.
SIZE DesignedWindowSize();
void CentreOnScreen(HWND window);
// The stored rectangle, when the options hold a usable one; the window
// stays hidden.
void RestorePlacement(HWND window, const TOptions& options);
// The normal rectangle and whether the window is maximized, into the options.
void StorePlacement(HWND window, TOptions& options);
// Maximized at start when it was at the last close, unless the caller asks
// for another state.
int ShowCommandFor(int showCommand, const TOptions* options);

}  // namespace zelkora::ui
