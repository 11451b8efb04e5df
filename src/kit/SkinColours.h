#pragma once
// The active skin's colours for the custom-drawn parts. "Default" gives the
// system's colours, and so does every skin while high contrast is on, so
// that a user who needs it keeps it.
#include <windows.h>

#include "editor/Skins.h"

namespace zelkora::kit {

// Never fails.
COLORREF SkinColour(SkinPart part);
// A solid brush of SkinColour(part); owned here, valid until the program ends.
// The system's brush for the part when a brush cannot be made; never null.
HBRUSH SkinBrush(SkinPart part);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
