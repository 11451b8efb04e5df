#pragma once
// Hints (tooltips) of the program's windows: every one stays up long enough
// to be read, and dialog controls get hints of their own.
#include <windows.h>

#include <string>

namespace zelkora::kit {

// How long a hint stays on screen.
constexpr int kHintHidePauseMs = 20000;

// Gives every tooltip window of this thread that belongs to `root` (its
// chain of owners ends there) the hint time above; toolbars among the
// children of `root` are made to create theirs first. Call it once the
// controls exist. A tooltip that refuses the time keeps its own; nothing is
// reported.
void KeepHintsUp(HWND root);

// A tooltip window for the controls of `dialog`, which owns it and destroys
// it with itself; null when it cannot be made. Line breaks in a hint start
// new lines.
HWND CreateControlHints(HWND dialog);
// Shows `text` while the pointer rests on `control`, a child of the dialog
// the hints belong to. The tooltip keeps its own copy of the text. Does
// nothing when `hints` or `control` is null.
void AddControlHint(HWND hints, HWND control, const std::wstring& text);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
