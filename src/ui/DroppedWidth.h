#pragma once
// A drop-down list as wide as its longest entry when open, so that an entry
// longer than the closed box (a language named in itself and in English)
// reads whole.
#include <windows.h>

namespace zelkora::ui {

// Measures the entries in the list's font; never narrower than the box.
void FitDroppedWidth(HWND combo);

}  // namespace zelkora::ui
