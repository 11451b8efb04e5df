/*
 * Wraps a common status bar whose four parts are owner-drawn from the texts and images kept in
 * fields_. SetField stores a change and calls Resize. Resize measures the first three fields to
 * set the part edges and marks every part owner-drawn; the parent then forwards WM_DRAWITEM to
 * Draw. TextRect places the text the same way for Draw and for ShownText, so ShownText reports the
 * same ellipsis that Draw paints.
 */
#include "ui/StatusBar.h"

#include <algorithm>
#include <vector>

#include "kit/Dpi.h"
#include "kit/SkinColours.h"

namespace zelkora::ui {
namespace {

constexpr int kDesignImageSide = 16;
constexpr int kDesignGap = 4;

HFONT FontOf(HWND window) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  // A window without a font of its own measures and draws in the stock GUI font.
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// `text` cut to `width` with an ellipsis, as DT_END_ELLIPSIS draws it.
std::wstring Fitted(HDC dc, const std::wstring& text, int width) {
  std::vector<wchar_t> buffer(text.begin(), text.end());
  // DT_MODIFYSTRING may write up to four characters past the text, so the buffer has room for them
  // and a terminator.
  buffer.resize(text.size() + 5, L'\0');
  RECT box{0, 0, std::max(width, 0), 1};
  DrawTextW(dc, buffer.data(), static_cast<int>(text.size()), &box,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  return std::wstring(buffer.data());
}

}  // namespace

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
  // A status bar moves and sizes itself to its parent's bottom edge when it gets WM_SIZE.
  SendMessageW(hwnd_, WM_SIZE, 0, 0);
  const UINT dpi = DpiOf(hwnd_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  // No field reaches under the size grip, whose width is the bar's height.
  const int usable = std::max(0, static_cast<int>(client.right - client.bottom));
  // The first three fields have a minimum width and grow with their text;
  // the last takes the rest. The mode and access fields are empty most of
  // the time: then they give their room to the messages of the last field.
  constexpr std::array<int, kFieldCount - 1> kMinimumWidths{120, 200, 200};
  constexpr int kEmptyWidth = 4;
  std::array<int, kFieldCount> edges{};
  if (HDC dc = GetDC(hwnd_)) {
    const SelectScope font(dc, FontOf(hwnd_));
    int right = 0;
    for (std::size_t field = 0; field < kMinimumWidths.size(); ++field) {
      SIZE text{};
      const std::wstring& caption = fields_[field].text;
      GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
      const int imageWidth = fields_[field].image >= 0 ? Scale(kDesignImageSide + kDesignGap, dpi) : 0;
      // The first field never counts as empty, so it never shrinks to the narrow empty width.
      const bool empty = field > 0 && caption.empty() && fields_[field].image < 0;
      // At 96 DPI, a 60-pixel text with an image gives 60 + 20 + 12 = 92. That is below the 120
      // minimum, so the field is 120 wide. An empty second field adds only 4.
      right += empty ? Scale(kEmptyWidth, dpi)
                     : std::max(Scale(kMinimumWidths[field], dpi), static_cast<int>(text.cx) + imageWidth + Scale(12, dpi));
      // Edges are running totals, clamped so that no part passes the grip.
      edges[field] = std::min(right, usable);
    }
    ReleaseDC(hwnd_, dc);
  }
  // If no DC could be had, the first three edges stay 0 and the last field takes the whole usable
  // width.
  edges[kFieldCount - 1] = usable;
  SendMessageW(hwnd_, SB_SETPARTS, kFieldCount, reinterpret_cast<LPARAM>(edges.data()));
  SendMessageW(hwnd_, SB_SETMINHEIGHT, Scale(22, dpi), 0);
  for (int field = 0; field < kFieldCount; ++field) {
    // Each part carries its index as item data; owner-drawn parts reach the parent as WM_DRAWITEM,
    // which is forwarded to Draw.
    SendMessageW(hwnd_, SB_SETTEXTW, field | SBT_OWNERDRAW, static_cast<LPARAM>(field));
  }
  // The bar only paints what a resize uncovers: the old grip and the old
  // field edges would stay behind.
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusBar::SetField(int field, int image, const std::wstring& text) {
  if (field < 0 || field >= kFieldCount || hwnd_ == nullptr) return;
  Field& state = fields_[field];
  // Only a real change costs a new layout and a repaint.
  if (state.image == image && state.text == text) return;
  state.image = image;
  state.text = text;
  // Any change can move the edges, because the widths follow the texts.
  Resize();
}

RECT StatusBar::TextRect(int field, RECT part) const {
  const UINT dpi = DpiOf(hwnd_);
  // At 96 DPI, a part from 0 to 200 with an image puts the text between 22 and 198.
  part.left += Scale(2, dpi);
  if (fields_[field].image >= 0) part.left += Scale(kDesignImageSide + kDesignGap, dpi);
  part.right -= Scale(2, dpi);
  return part;
}

std::wstring StatusBar::ShownText(int field) const {
  if (field < 0 || field >= kFieldCount || hwnd_ == nullptr) return {};
  RECT part{};
  // SB_GETRECT fails for a part the bar does not have.
  if (!SendMessageW(hwnd_, SB_GETRECT, field, reinterpret_cast<LPARAM>(&part))) return {};
  const RECT text = TextRect(field, part);
  HDC dc = GetDC(hwnd_);
  if (dc == nullptr) return {};
  std::wstring shown;
  {
    const SelectScope font(dc, FontOf(hwnd_));
    shown = Fitted(dc, fields_[field].text, text.right - text.left);
  }
  ReleaseDC(hwnd_, dc);
  return shown;
}

void StatusBar::Draw(const DRAWITEMSTRUCT& item) const {
  const int field = static_cast<int>(item.itemID);
  if (field < 0 || field >= kFieldCount) return;
  const Field& state = fields_[field];
  // Nothing of a field is drawn outside it.
  const int saved = SaveDC(item.hDC);
  IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
  if (state.image >= 0 && images_ != nullptr) {
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images_, &width, &height);
    // The image is centred vertically and set 2 pixels in, the same margin that TextRect leaves
    // before the image's room.
    const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - height) / 2;
    ImageList_Draw(images_, state.image, item.hDC, item.rcItem.left + Scale(2, DpiOf(hwnd_)), y, ILD_TRANSPARENT);
  }
  RECT text = TextRect(field, item.rcItem);
  const SelectScope font(item.hDC, FontOf(hwnd_));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, SkinColour(SkinPart::StatusText));
  DrawTextW(item.hDC, state.text.c_str(), static_cast<int>(state.text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  RestoreDC(item.hDC, saved);
}

}  // namespace zelkora::ui
