#include "ui/DroppedWidth.h"

#include <algorithm>
#include <string>

#include "kit/GdiObjects.h"

namespace zelkora::ui {

void FitDroppedWidth(HWND combo) {
  if (combo == nullptr) return;
  HDC dc = GetDC(combo);
  if (dc == nullptr) return;
  auto font = reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LONG widest = 0;
  {
    const SelectScope select(dc, font);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
      const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
      if (length <= 0) continue;
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
      SIZE extent{};
      if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &extent)) widest = std::max(widest, extent.cx);
    }
  }
  ReleaseDC(combo, dc);
  // Room for the list's frame, the text's margins and a scroll bar.
  const int extra = 2 * GetSystemMetrics(SM_CXEDGE) + 8 + GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + extra), 0);
}

}  // namespace zelkora::ui
