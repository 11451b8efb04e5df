#pragma once
// Layouts are designed in pixels at 96 DPI and scaled to the window's DPI.
#include <windows.h>

#include "kit/GdiObjects.h"

namespace zelkora::kit {

constexpr UINT kDesignDpi = 96;

// The DPI of `window`, or of the system when there is no window yet; never
// fails.
UINT DpiOf(HWND window);

inline int Scale(int designPixels, UINT dpi) { return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi); }

// The interface font, Tahoma 8 pt, for `dpi`; the system's message font if
// Tahoma cannot be made, and empty when neither can.
UniqueFont CreateInterfaceFont(UINT dpi, bool bold = false);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
