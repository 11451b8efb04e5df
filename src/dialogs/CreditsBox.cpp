#include "dialogs/CreditsBox.h"

#include <utility>

#include "kit/Dpi.h"
#include "kit/GdiObjects.h"

namespace zelkora::ui {
namespace {

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollPeriodMs = 40;

}  // namespace

void CreditsBox::Create(HWND parent, const RECT& box, COLORREF background, HFONT font,
                        std::vector<std::wstring> lines) {
  lines_ = std::move(lines);
  background_ = background;
  font_ = font;
  CreateChild(L"ZelkoraCreditsBox", parent, -1, 0);
  Move(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void CreditsBox::Animate(bool on) {
  if (on) {
    SetTimer(hwnd(), kScrollTimer, kScrollPeriodMs, nullptr);
  } else {
    KillTimer(hwnd(), kScrollTimer);
  }
}

int CreditsBox::LineHeight() const {
  TEXTMETRICW metrics{};
  HDC dc = GetDC(hwnd());
  if (dc == nullptr) return 16;
  {
    const SelectScope select(dc, font_);
    GetTextMetricsW(dc, &metrics);
  }
  ReleaseDC(hwnd(), dc);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

void CreditsBox::Step() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // One round: the lines come up from below the box until the last has left.
  // They move one design pixel a step, so that each line shows as long at
  // every DPI.
  const int round = client.bottom + LineHeight() * static_cast<int>(lines_.size());
  ++steps_;
  offset_ = Scale(steps_, DpiOf(hwnd()));
  if (offset_ >= round) steps_ = offset_ = 0;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT CreditsBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kScrollTimer) break;
      Step();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      // Off screen first: the lines move without flicker.
      PaintOffScreen(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd(), kScrollTimer);
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

void CreditsBox::Paint(HDC dc, const RECT& client) const {
  const UniqueBrush brush(CreateSolidBrush(background_));
  if (brush) FillRect(dc, &client, brush.get());
  const SelectScope select(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  int top = client.bottom - offset_;
  for (const std::wstring& line : lines_) {
    RECT box{client.left, top, client.right, top + lineHeight};
    if (box.bottom > 0 && box.top < client.bottom) {
      DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    top += lineHeight;
  }
}

}  // namespace zelkora::ui
