#include "ui/StatusBar.h"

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
  // Minimum widths of the first three fields; the last takes the rest.
  int right = Scale(120, dpi);
  std::array<int, kFieldCount> edges{right, right += Scale(200, dpi), right += Scale(200, dpi), -1};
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
  SendMessageW(hwnd_, SB_SETTEXTW, field, reinterpret_cast<LPARAM>(state.text.c_str()));
}

}  // namespace zelkora::ui
