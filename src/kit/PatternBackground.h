#pragma once
// The patterned green background of the program's own windows: a framed
// field with thin diagonal stripes falling to the right, five pixels apart.
#include <windows.h>

namespace zelkora::kit {

inline constexpr COLORREF kPatternBackground = RGB(140, 172, 115);
inline constexpr COLORREF kPatternStripes = RGB(117, 155, 92);

// Paints `client` (origin 0, 0): an outline in the stripes' colour, two
// white outlines inside it, and stripes over the rest. `line` is one design
// pixel at the window's DPI; the stripes' spacing grows with it. A part whose
// brush cannot be made stays unpainted; nothing is reported.
void PaintPatternBackground(HDC dc, const RECT& client, int line);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
