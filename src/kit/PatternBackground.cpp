#include "kit/PatternBackground.h"

#include "kit/GdiObjects.h"

namespace zelkora::kit {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kStripeSpacing = 5;

void FillBox(HDC dc, const RECT& box, COLORREF colour) {
  const UniqueBrush brush(CreateSolidBrush(colour));
  if (brush) FillRect(dc, &box, brush.get());
}

RECT Inset(const RECT& box, int by) { return {box.left + by, box.top + by, box.right - by, box.bottom - by}; }

// A pixel is striped when x - y is a multiple of the spacing, so one tile of
// spacing x spacing repeats the stripes.
UniqueBrush MakeStripeBrush(HDC dc, int spacing, int thickness) {
  const UniqueBitmap tile(CreateCompatibleBitmap(dc, spacing, spacing));
  const UniqueMemoryDc tileDc(CreateCompatibleDC(dc));
  if (!tile || !tileDc) return nullptr;
  {
    const SelectScope select(tileDc.get(), tile.get());
    FillBox(tileDc.get(), {0, 0, spacing, spacing}, kPatternBackground);
    for (int y = 0; y < spacing; ++y) {
      for (int x = 0; x < spacing; ++x) {
        if ((x - y + spacing) % spacing < thickness) SetPixelV(tileDc.get(), x, y, kPatternStripes);
      }
    }
  }
  return UniqueBrush(CreatePatternBrush(tile.get()));
}

}  // namespace

void PaintPatternBackground(HDC dc, const RECT& client, int line) {
  // Each outline is a frame of `line` pixels; the rectangles' right and
  // bottom edges are exclusive.
  FillBox(dc, client, kPatternStripes);
  FillBox(dc, Inset(client, line), kWhite);
  const RECT inner = Inset(client, 3 * line);
  FillBox(dc, inner, kPatternBackground);
  const int spacing = kStripeSpacing * line;
  if (const UniqueBrush stripes = MakeStripeBrush(dc, spacing, line)) {
    SetBrushOrgEx(dc, 0, 0, nullptr);
    FillRect(dc, &inner, stripes.get());
  }
}

}  // namespace zelkora::kit
