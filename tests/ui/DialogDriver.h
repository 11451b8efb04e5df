#pragma once
// Drives a modal dialog from inside its own modal loop: a thread timer waits
// for the dialog to appear, then runs one action on it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zelkora::test {

void WhenDialogOpens(std::function<void(HWND dialog)> action);
// The same for the dialog of that caption, for a dialog opened over another.
void WhenDialogOpens(const std::wstring& title, std::function<void(HWND dialog)> action);

// Posts a key press to the dialog's focused control, as a user would type.
void PressKey(HWND dialog, WORD virtualKey);
void ClickCloseBox(HWND dialog);
std::wstring WindowText(HWND window);

// The texts of `dialog`'s labels, check boxes, radio buttons and frames that
// do not stand whole in one line inside their control, that reach outside
// the dialog, or that another control (not a frame) covers; each with the
// reason. Measured with each control's own font.
std::vector<std::wstring> TextsNotShownWhole(HWND dialog);

}  // namespace zelkora::test
