/*
 * Lets the user drag the bar: a press captures the mouse and notes where in the bar it was
 * grabbed. Each move made while captured with the button down reports a new top edge. Release ends
 * the capture.
 */
#include "ui/RowSplitter.h"

#include <windowsx.h>

#include <utility>

namespace zelkora::ui {

void RowSplitter::Create(HWND parent, int id, std::function<void(int)> moved) {
  moved_ = std::move(moved);
  CreateChild(L"ZelkoraRowSplitter", parent, id, 0, LoadCursorW(nullptr, IDC_SIZENS));
}

LRESULT RowSplitter::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Keeping the grab offset stops the bar jumping to the pointer: pressing 3 pixels below its
      // top and moving to parent y 100 reports a top of 97.
      grabOffset_ = GET_Y_LPARAM(lParam);
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE:
      // Moves without capture, or without the left button held, report nothing.
      if (GetCapture() == hwnd() && (wParam & MK_LBUTTON) != 0) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(hwnd(), GetParent(hwnd()), &point, 1);
        if (moved_) moved_(point.y - grabOffset_);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd()) ReleaseCapture();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace zelkora::ui
