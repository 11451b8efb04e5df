/*
 * A child window holding a row of label and drop-down list pairs. Create makes the pairs in the
 * given order, all in one font made for the window's DPI, and lays them out. SetLabels replaces
 * label texts and lays the row out again. LayOut places the pairs left to right and records the
 * row's ideal size. The window paints its background and labels in the skin's toolbar colours and
 * passes its lists' commands on to the owner.
 */
#include "ui/ToolRow.h"

#include "kit/Dpi.h"
#include "kit/SkinColours.h"

namespace zelkora::ui {

void ToolRow::Create(HWND parent, HWND owner, std::vector<List> lists) {
  owner_ = owner;
  CreateChild(L"ZelkoraToolRow", parent, 0, 0);
  const UINT dpi = DpiOf(hwnd());
  // The controls are only handed the font's handle, so font_ must keep the font alive as long as
  // they exist.
  font_ = CreateInterfaceFont(dpi);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const List& list : lists) {
    HWND label = CreateWindowExW(0, L"STATIC", list.label.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 0, 0, 0,
                                 hwnd(), nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 0, 0, 0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(list.id)), instance,
                                 nullptr);
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // One update of the list's scroll bar for all its entries, not one each.
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    for (const std::wstring& entry : list.entries)
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    // A selected value of -1 leaves the list with no selection.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(list.selected), 0);
    EnableWindow(combo, list.enabled);
    // The label text is kept so LayOut can measure it without reading the window.
    placed_.push_back({label, combo, list.designWidth, list.label});
  }
  LayOut();
}

void ToolRow::SetLabels(const std::vector<std::wstring>& labels) {
  // Extra labels are ignored; lists without a new label keep their old one.
  for (std::size_t i = 0; i < placed_.size() && i < labels.size(); ++i) {
    placed_[i].text = labels[i];
    SetWindowTextW(placed_[i].label, labels[i].c_str());
  }
  LayOut();
}

// Each label as wide as its text, its list right after it.
void ToolRow::LayOut() {
  const UINT dpi = DpiOf(hwnd());
  HDC dc = GetDC(hwnd());
  // Without a DC nothing moves, and ideal_ keeps its last value.
  if (dc == nullptr) return;
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  const int height = Scale(22, dpi);
  int x = Scale(2, dpi);
  for (const Placed& list : placed_) {
    SIZE text{};
    GetTextExtentPoint32W(dc, list.text.c_str(), static_cast<int>(list.text.size()), &text);
    MoveWindow(list.label, x, 0, text.cx, height, TRUE);
    x += text.cx + Scale(2, dpi);
    const int width = Scale(list.designWidth, dpi);
    // For a drop-down list the window height includes the dropped list, so 200 sets how far the
    // list opens, not the box's height.
    MoveWindow(list.combo, x, Scale(1, dpi), width, Scale(200, dpi), TRUE);
    // At 96 DPI, a 40-pixel label and a 100-pixel list put the label at 2 and the list at 44, and
    // the next pair starts at 152.
    x += width + Scale(8, dpi);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd(), dc);
  // The ideal width includes the gap after the last list.
  ideal_ = {x, height};
}

LRESULT ToolRow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, SkinBrush(SkinPart::ToolbarBack));
      // Returning TRUE tells the system the background is already drawn.
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), SkinColour(SkinPart::ToolbarBack));
      SetTextColor(reinterpret_cast<HDC>(wParam), SkinColour(SkinPart::WindowText));
      // The returned brush paints the label's area outside its text.
      return reinterpret_cast<LRESULT>(SkinBrush(SkinPart::ToolbarBack));
    case WM_COMMAND:
      // The lists' notifications belong to the window that owns the toolbars.
      if (owner_ != nullptr) return SendMessageW(owner_, message, wParam, lParam);
      break;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace zelkora::ui
