#include "ui/ToolRow.h"

#include "ui/Dpi.h"

namespace zelkora::ui {

void ToolRow::Create(HWND parent, HWND owner, std::vector<List> lists) {
  owner_ = owner;
  CreateChild(L"ZelkoraToolRow", parent, 0, 0);
  const UINT dpi = DpiOf(hwnd());
  font_ = CreateInterfaceFont(dpi);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  HDC dc = GetDC(hwnd());
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  const int height = Scale(22, dpi);
  int x = Scale(2, dpi);
  for (const List& list : lists) {
    SIZE text{};
    GetTextExtentPoint32W(dc, list.label.c_str(), static_cast<int>(list.label.size()), &text);
    HWND label = CreateWindowExW(0, L"STATIC", list.label.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, x, 0,
                                 text.cx, height, hwnd(), nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    x += text.cx + Scale(2, dpi);
    const int width = Scale(list.designWidth, dpi);
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 x, Scale(1, dpi), width, Scale(200, dpi), hwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(list.id)), instance, nullptr);
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    for (const std::wstring& entry : list.entries)
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(list.selected), 0);
    EnableWindow(combo, list.enabled);
    x += width + Scale(8, dpi);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd(), dc);
  ideal_ = {x, height};
}

LRESULT ToolRow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The lists' notifications belong to the window that owns the toolbars.
  if (message == WM_COMMAND && owner_ != nullptr) return SendMessageW(owner_, message, wParam, lParam);
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace zelkora::ui
