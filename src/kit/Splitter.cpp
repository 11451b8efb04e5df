/*
 * Turns a drag on the bar into edge positions. A button press records where in the bar it was
 * grabbed and captures the mouse, each move reports the pointer's parent position minus that
 * offset, and release ends the capture.
 */
#include "kit/Splitter.h"

#include <windowsx.h>

#include <utility>

namespace zelkora::kit {

void Splitter::Create(HWND parent, int id, std::function<void(int)> moved) {
  moved_ = std::move(moved);
  const bool vertical = axis_ == Axis::Vertical;
  // Each axis has its own class name because the cursor belongs to the class and is set only at
  // first registration.
  CreateChild(vertical ? L"ZelkoraSplitter" : L"ZelkoraRowSplitter", parent, id, 0,
              LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
}

int Splitter::Along(LPARAM point) const {
  return axis_ == Axis::Vertical ? GET_X_LPARAM(point) : GET_Y_LPARAM(point);
}

LRESULT Splitter::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      grabOffset_ = Along(lParam);
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd() && (wParam & MK_LBUTTON) != 0) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(hwnd(), GetParent(hwnd()), &point, 1);
        // If a vertical bar is grabbed 3 pixels in and the pointer is at parent x 203, the wanted
        // left edge is 200.
        if (moved_) moved_((axis_ == Axis::Vertical ? point.x : point.y) - grabOffset_);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd()) ReleaseCapture();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace zelkora::kit
