#pragma once
// The mark of an element that names a directory named elsewhere as well: two
// overlapping sheets. The trees show it in the element's picture; the
// Legend explains it with the same drawing.
#include <windows.h>

namespace zelkora::ui {

// Paints the mark into the square (0, 0, width, height) of `dc`.
void DrawDuplicateMark(HDC dc, int width, int height);

}  // namespace zelkora::ui
