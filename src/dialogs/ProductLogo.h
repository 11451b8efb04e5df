#pragma once
// The product's logo, a zelkova tree, drawn in code so that it stays sharp
// at every DPI.
#include <windows.h>

namespace zelkora::ui {

// Draws the logo into `box` (designed for 64 x 128); what lies around the
// tree is left as it was.
void DrawProductLogo(HDC dc, const RECT& box);

}  // namespace zelkora::ui
