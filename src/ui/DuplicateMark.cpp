#include "ui/DuplicateMark.h"

#include "kit/GdiObjects.h"

namespace zelkora::ui {
namespace {

constexpr COLORREF kEdge = RGB(40, 90, 170);
constexpr COLORREF kBack = RGB(190, 215, 250);
constexpr COLORREF kFront = RGB(255, 255, 255);

void Sheet(HDC dc, int left, int top, int right, int bottom, COLORREF fill) {
  const UniqueBrush brush(CreateSolidBrush(fill));
  const UniqueBrush edge(CreateSolidBrush(kEdge));
  if (!brush || !edge) return;
  RECT outer{left, top, right, bottom};
  FillRect(dc, &outer, edge.get());
  RECT inner{left + 1, top + 1, right - 1, bottom - 1};
  FillRect(dc, &inner, brush.get());
}

}  // namespace

void DrawDuplicateMark(HDC dc, int width, int height) {
  // On a 16-pixel square: a 9 x 10 sheet behind, another in front, offset.
  const int unit = width < height ? width : height;
  const int sheetWidth = unit * 9 / 16;
  const int sheetHeight = unit * 10 / 16;
  const int offset = unit * 4 / 16;
  const int left = (width - sheetWidth - offset) / 2;
  const int top = (height - sheetHeight - offset) / 2;
  Sheet(dc, left, top, left + sheetWidth, top + sheetHeight, kBack);
  Sheet(dc, left + offset, top + offset, left + offset + sheetWidth, top + offset + sheetHeight, kFront);
}

}  // namespace zelkora::ui
