#include "ui/StatusBar.h"

#include <algorithm>

#include "ui/Dpi.h"

namespace zelkora::ui {

void StatusBar::Create(HWND parent, int id, HIMAGELIST images) {
  images_ = images;
  hwnd_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBARS_TOOLTIPS, 0, 0, 0,
                          0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                          nullptr);
  Resize();
}

int StatusBar::Height() const {
  RECT bounds{};
  if (hwnd_ == nullptr || !GetWindowRect(hwnd_, &bounds)) return 0;
  return bounds.bottom - bounds.top;
}

void StatusBar::Resize() {
  if (hwnd_ == nullptr) return;
  SendMessageW(hwnd_, WM_SIZE, 0, 0);
  const UINT dpi = DpiOf(hwnd_);
  // The first three fields have a minimum width and grow with their text;
  // the last takes the rest.
  constexpr std::array<int, kFieldCount - 1> kMinimumWidths{120, 200, 200};
  HDC dc = GetDC(hwnd_);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
  std::array<int, kFieldCount> edges{};
  int right = 0;
  for (std::size_t field = 0; field < kMinimumWidths.size(); ++field) {
    SIZE text{};
    const std::wstring& caption = fields_[field].text;
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    const int imageWidth = fields_[field].image >= 0 ? Scale(16 + 4, dpi) : 0;
    right += std::max(Scale(kMinimumWidths[field], dpi), static_cast<int>(text.cx) + imageWidth + Scale(12, dpi));
    edges[field] = right;
  }
  edges[kFieldCount - 1] = -1;
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd_, dc);
  SendMessageW(hwnd_, SB_SETPARTS, kFieldCount, reinterpret_cast<LPARAM>(edges.data()));
  SendMessageW(hwnd_, SB_SETMINHEIGHT, Scale(22, dpi), 0);
}

void StatusBar::SetField(int field, int image, const std::wstring& text) {
  if (field < 0 || field >= kFieldCount || hwnd_ == nullptr) return;
  Field& state = fields_[field];
  if (state.image == image && state.text == text) return;
  if (state.image != image) {
    state.icon.reset(image >= 0 && images_ != nullptr ? ImageList_GetIcon(images_, image, ILD_TRANSPARENT) : nullptr);
    SendMessageW(hwnd_, SB_SETICON, field, reinterpret_cast<LPARAM>(state.icon.get()));
    state.image = image;
  }
  state.text = text;
  Resize();
  SendMessageW(hwnd_, SB_SETTEXTW, field, reinterpret_cast<LPARAM>(state.text.c_str()));
}

}  // namespace zelkora::ui
