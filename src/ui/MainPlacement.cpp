/*
 * Sizes, centres, restores and records the main window's screen position. The designed size is a
 * client area scaled to the system DPI and grown by the frame and menu bar. The stored position
 * comes from the options and goes back into them as the normal rectangle plus a maximized flag.
 */
#include "ui/MainPlacement.h"

#include <optional>

#include "kit/Dpi.h"
#include "settings/WindowRect.h"

namespace zelkora::ui {
namespace {

constexpr int kDesignedClientWidth = 631;
constexpr int kDesignedClientHeight = 570;

}  // namespace

SIZE DesignedWindowSize() {
  const UINT dpi = DpiOf(nullptr);
  RECT frame{0, 0, Scale(kDesignedClientWidth, dpi), Scale(kDesignedClientHeight, dpi)};
  // TRUE counts the menu bar into the outer height.
  AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0, dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void CentreOnScreen(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // Uses the primary screen's size.
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RestorePlacement(HWND window, const TOptions& o) {
  const std::optional<WindowRect> stored = StoredWindowRect(o.left, o.top, o.width, o.height);
  // When StoredWindowRect yields nothing, the centred position stays.
  if (!stored) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // Still hidden: Show decides how the window appears.
  placement.showCmd = SW_HIDE;
  placement.rcNormalPosition = {stored->left, stored->top, stored->right, stored->bottom};
  SetWindowPlacement(window, &placement);
}

void StorePlacement(HWND window, TOptions& options) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (GetWindowPlacement(window, &placement)) {
    const RECT& normal = placement.rcNormalPosition;
    options.left = normal.left;
    options.top = normal.top;
    options.width = normal.right - normal.left;
    options.height = normal.bottom - normal.top;
  }
  // The maximized flag is stored even when the placement could not be read.
  options.isMaximized = IsZoomed(window) != FALSE;
}

int ShowCommandFor(int showCommand, const TOptions* options) {
  const bool plain = showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW || showCommand == SW_SHOWDEFAULT;
  // Only the three plain commands turn into maximized; SW_SHOWMINIMIZED, for instance, passes
  // through unchanged.
  return options != nullptr && options->isMaximized && plain ? SW_SHOWMAXIMIZED : showCommand;
}

}  // namespace zelkora::ui
