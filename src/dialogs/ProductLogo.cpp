#include "dialogs/ProductLogo.h"

#include <array>

#include "kit/GdiObjects.h"

namespace zelkora::ui {

namespace {

constexpr int kDesignWidth = 64;
constexpr int kDesignHeight = 128;

constexpr COLORREF kShadow = RGB(104, 134, 86);
constexpr COLORREF kBark = RGB(101, 74, 52);
constexpr COLORREF kLeavesDark = RGB(47, 96, 40);
constexpr COLORREF kLeaves = RGB(72, 128, 52);
constexpr COLORREF kLeavesLight = RGB(120, 170, 76);

struct Oval {
  int left, top, right, bottom;
  COLORREF colour;
};

// The crown of a zelkova is a vase of many upright limbs: dark clumps
// outside, lighter ones towards the sun at the upper left.
constexpr std::array<Oval, 12> kCrown{{
    {4, 34, 30, 76, kLeavesDark},   {34, 34, 60, 76, kLeavesDark},  {10, 8, 54, 58, kLeavesDark},
    {6, 56, 58, 88, kLeavesDark},   {8, 30, 32, 70, kLeaves},       {32, 30, 57, 70, kLeaves},
    {14, 12, 50, 54, kLeaves},      {12, 54, 52, 84, kLeaves},      {16, 16, 36, 40, kLeavesLight},
    {10, 38, 24, 60, kLeavesLight}, {28, 10, 44, 28, kLeavesLight}, {20, 58, 34, 74, kLeavesLight},
}};

// A short trunk that forks into upright limbs below the crown.
constexpr std::array<POINT, 13> kTrunk{{
    {26, 124}, {29, 104}, {18, 80}, {22, 78}, {30, 96}, {31, 72}, {33, 72},
    {34, 96}, {42, 78}, {46, 80}, {35, 104}, {38, 124}, {32, 122},
}};

class Mapper {
 public:
  explicit Mapper(const RECT& box) : box_(box) {}
  int X(int x) const { return box_.left + MulDiv(x, box_.right - box_.left, kDesignWidth); }
  int Y(int y) const { return box_.top + MulDiv(y, box_.bottom - box_.top, kDesignHeight); }

 private:
  RECT box_;
};

void FillOval(HDC dc, const Mapper& map, const Oval& oval) {
  const UniqueBrush brush(CreateSolidBrush(oval.colour));
  if (!brush) return;
  const SelectScope selectBrush(dc, brush.get());
  Ellipse(dc, map.X(oval.left), map.Y(oval.top), map.X(oval.right), map.Y(oval.bottom));
}

}  // namespace

void DrawProductLogo(HDC dc, const RECT& box) {
  const Mapper map(box);
  const SelectScope noOutline(dc, GetStockObject(NULL_PEN));
  FillOval(dc, map, {12, 119, 52, 128, kShadow});

  std::array<POINT, kTrunk.size()> trunk{};
  for (std::size_t i = 0; i < kTrunk.size(); ++i) trunk[i] = {map.X(kTrunk[i].x), map.Y(kTrunk[i].y)};
  const UniqueBrush bark(CreateSolidBrush(kBark));
  if (bark) {
    const SelectScope selectBark(dc, bark.get());
    Polygon(dc, trunk.data(), static_cast<int>(trunk.size()));
  }

  for (const Oval& oval : kCrown) FillOval(dc, map, oval);
}

}  // namespace zelkora::ui
