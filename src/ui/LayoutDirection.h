#pragma once
// Turns a window and everything in it to one reading direction: mirrored for
// a right-to-left language, plain otherwise. A window changed afterwards, by
// any number of switches, looks as one created in that direction.
#include <windows.h>

namespace zelkora::ui {

// Mirrors or unmirrors `window`, its descendants and the pop-ups they own
// (the lists of combo boxes, tooltips); each child keeps its place counted
// from its parent's leading edge, so a row that started at the left starts
// at the right. Then lays the frame and the menu bar out anew and paints all,
// unless no window changed side: parts made since the last call (inside a
// mirrored parent, so mirrored already) only get their pop-ups and lists
// set to the same direction.
void SetLayoutDirection(HWND window, bool rightToLeft);

// The TrackPopupMenu flag that opens a menu in `owner`'s direction.
UINT PopupMenuDirection(HWND owner);

}  // namespace zelkora::ui
