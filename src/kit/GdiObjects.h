#pragma once
// Owning handles for GDI objects and icons, and scopes that give back what
// they borrow from a device context.
#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace zelkora::kit {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A device context of CreateCompatibleDC.
using UniqueMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// Selects an object into a device context for the scope's lifetime; when the
// selection fails, nothing is selected back.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;
  ~SelectScope() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint and EndPaint around one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { BeginPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }

  HDC dc() const { return paint_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// One WM_PAINT drawn off screen first and copied whole, so that nothing
// painted in layers flickers through: `draw` paints the client area into
// the DC it is given. When the off-screen bitmap cannot be made nothing is
// drawn; the region is validated all the same.
template <typename Draw>
void PaintOffScreen(HWND window, Draw&& draw) {
  const PaintScope paint(window);
  RECT client{};
  GetClientRect(window, &client);
  const UniqueMemoryDc canvas(CreateCompatibleDC(paint.dc()));
  const UniqueBitmap bitmap(CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
  if (!canvas || !bitmap) return;
  const SelectScope select(canvas.get(), bitmap.get());
  // A mirrored (right-to-left) window is drawn mirrored off screen as well,
  // and copied pixel for pixel: a mirrored DC on either side of the copy
  // would mirror the picture again, and its texts would read backwards.
  const DWORD layout = GetLayout(paint.dc());
  const bool mirrored = layout != GDI_ERROR && (layout & LAYOUT_RTL) != 0;
  if (mirrored) SetLayout(canvas.get(), layout);
  draw(canvas.get(), client);
  if (mirrored) {
    SetLayout(canvas.get(), 0);
    SetLayout(paint.dc(), 0);
  }
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, canvas.get(), 0, 0, SRCCOPY);
  if (mirrored) SetLayout(paint.dc(), layout);
}

// WM_ERASEBKGND and WM_PAINT of a dialog that paints all of its client area
// itself: nothing is erased first, and `draw` paints off screen. True when
// `message` was one of the two.
template <typename Draw>
bool HandleOffScreenPaint(HWND window, UINT message, INT_PTR& result, Draw&& draw) {
  if (message == WM_ERASEBKGND) {
    result = TRUE;
    return true;
  }
  if (message != WM_PAINT) return false;
  PaintOffScreen(window, std::forward<Draw>(draw));
  return true;
}

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
