#pragma once
// Drives a modal dialog from inside its own modal loop: a thread timer waits
// for the dialog to appear, then runs one action on it.
#include <windows.h>

#include <functional>
#include <string>

namespace zelkora::test {

void WhenDialogOpens(std::function<void(HWND dialog)> action);
// The same for the dialog of that caption, for a dialog opened over another.
void WhenDialogOpens(const std::wstring& title, std::function<void(HWND dialog)> action);

// Posts a key press to the dialog's focused control, as a user would type.
void PressKey(HWND dialog, WORD virtualKey);
void ClickCloseBox(HWND dialog);
std::wstring WindowText(HWND window);

}  // namespace zelkora::test
