/*
 * Picks each custom-drawn part's colour from the active skin's palette. When the skin has no
 * palette, or high contrast is on, it falls back to a matching system colour. SkinBrush keeps one
 * solid brush per colour.
 */
#include "kit/SkinColours.h"

#include <map>

#include "kit/GdiObjects.h"

namespace zelkora::kit {
namespace {

int SystemColourIndex(SkinPart part) {
  switch (part) {
    case SkinPart::TreeBack: return COLOR_WINDOW;
    case SkinPart::TreeText: return COLOR_WINDOWTEXT;
    case SkinPart::SelectionBack: return COLOR_HIGHLIGHT;
    case SkinPart::SelectionText: return COLOR_HIGHLIGHTTEXT;
    case SkinPart::CaptionText:
    case SkinPart::StatusText:
    case SkinPart::WindowText:
      return COLOR_BTNTEXT;
    case SkinPart::Window:
    case SkinPart::CaptionBack:
    case SkinPart::ToolbarBack:
    case SkinPart::StatusBack:
      return COLOR_BTNFACE;
  }
  return COLOR_BTNFACE;
}

bool HighContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) != FALSE &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

COLORREF SkinColour(SkinPart part) {
  const SkinPalette& skin = ActiveSkin();
  // High contrast is checked on every call, so turning it on takes effect at the next paint.
  if (!skin.colours || HighContrast()) return GetSysColor(SystemColourIndex(part));
  return (*skin.colours)[static_cast<std::size_t>(part)];
}

HBRUSH SkinBrush(SkinPart part) {
  // The cache is keyed by colour, so parts of the same colour share a brush, and entries stay
  // until the program ends.
  static std::map<COLORREF, UniqueBrush> brushes;
  const COLORREF colour = SkinColour(part);
  UniqueBrush& brush = brushes[colour];
  if (!brush) brush = UniqueBrush(CreateSolidBrush(colour));
  // Without a brush of its own the part still paints, in the system's colour.
  return brush ? brush.get() : GetSysColorBrush(SystemColourIndex(part));
}

}  // namespace zelkora::kit
