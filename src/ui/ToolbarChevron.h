#pragma once
// The buttons that a toolbar too narrow for them leaves out, offered as a
// menu under its band's chevron: each item runs what its button runs, greyed
// or ticked as the button is.
#include <windows.h>
#include <commctrl.h>

namespace zelkora::ui {

// Shows the menu of the buttons of `toolbar` beyond its visible width, under
// the chevron the rebar reports in `pushed`, and returns the chosen button's
// command id; 0 when the user chose nothing or nothing was hidden.
int ChooseHiddenButton(HWND owner, HWND toolbar, const NMREBARCHEVRON& pushed);

}  // namespace zelkora::ui
