#include "cmdline/FormCmdHelp.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/WideText.h"
#include "ui/ProductLogo.h"
#include "ui/Translate.h"

namespace zelkora::ui {

namespace {

constexpr int kClientWidth = 586;
constexpr int kClientHeight = 360;
constexpr RECT kLogo{16, 19, 16 + 64, 19 + 128};
constexpr RECT kOkButton{255, 324, 255 + 75, 324 + 25};
constexpr WORD kOkButtonId = 100;

constexpr COLORREF kBackground = RGB(140, 172, 115);
constexpr COLORREF kStripes = RGB(117, 155, 92);
constexpr COLORREF kLinkBackground = RGB(217, 255, 142);
constexpr COLORREF kLinkText = RGB(0, 0, 255);
constexpr int kStripeSpacing = 5;

constexpr std::u16string_view kCommandLineUrl = u"https://www.zelkora.org/en/command-line";

enum class LabelKind { Header, Link, Heading, Text, Argument };

struct Label {
  int left, top, width, height;
  LabelKind kind;
  std::u16string_view text;
};

constexpr std::array<Label, 25> kLabels{{
    {104, 14, 215, 19, LabelKind::Header, u"Command line parameters"},
    {104, 36, 248, 13, LabelKind::Link, kCommandLineUrl},
    {104, 64, 105, 13, LabelKind::Heading, u"Set variable value:"},
    {112, 80, 97, 13, LabelKind::Text, u"-S [-C] [-E] [-U | -M]"},
    {216, 80, 67, 13, LabelKind::Argument, u"variable value"},
    {112, 104, 11, 13, LabelKind::Text, u"-C"},
    {160, 104, 270, 13, LabelKind::Text, u"Clean up paths (remove duplicates and empty elements)"},
    {112, 120, 10, 13, LabelKind::Text, u"-E"},
    {160, 120, 254, 13, LabelKind::Text, u"If variable doesn't exist then create it as expandable"},
    {112, 136, 11, 13, LabelKind::Text, u"-U"},
    {160, 136, 185, 13, LabelKind::Text, u"Process user variables (default option)"},
    {112, 152, 12, 13, LabelKind::Text, u"-M"},
    {160, 152, 170, 13, LabelKind::Text, u"Process system (machine) variables"},
    {104, 176, 72, 13, LabelKind::Heading, u"Insert value:"},
    {112, 192, 95, 13, LabelKind::Text, u"-I [-C] [-E] [-U | -M]"},
    {214, 192, 67, 13, LabelKind::Argument, u"variable value"},
    {104, 216, 80, 13, LabelKind::Heading, u"Append value:"},
    {112, 232, 98, 13, LabelKind::Text, u"-A [-C] [-E] [-U | -M]"},
    {217, 232, 67, 13, LabelKind::Argument, u"variable value"},
    {104, 256, 84, 13, LabelKind::Heading, u"Remove value:"},
    {112, 272, 77, 13, LabelKind::Text, u"-R [-C] [-U | -M]"},
    {196, 272, 67, 13, LabelKind::Argument, u"variable value"},
    {104, 296, 89, 13, LabelKind::Heading, u"Delete variable:"},
    {112, 312, 55, 13, LabelKind::Text, u"-D [-U | -M]"},
    {174, 312, 38, 13, LabelKind::Argument, u"variable"},
}};
constexpr std::size_t kLinkIndex = 1;

FontHandle MakeTahoma(int pixelHeight, bool bold, bool underline) {
  return FontHandle(CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
}

BrushHandle MakeSolidBrush(COLORREF colour) {
  BrushHandle brush(CreateSolidBrush(colour));
  if (!brush) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateSolidBrush");
  return brush;
}

void FillBox(HDC dc, RECT box, COLORREF colour) {
  const BrushHandle brush = MakeSolidBrush(colour);
  FillRect(dc, &box, brush.get());
}

// Diagonal stripes falling to the right, one every `spacing` pixels: a
// pixel is striped when x - y is a multiple of the spacing.
BrushHandle MakeStripeBrush(HDC dc, int spacing, int thickness) {
  const BitmapHandle tile(CreateCompatibleBitmap(dc, spacing, spacing));
  const MemoryDc tileDc(CreateCompatibleDC(dc));
  if (!tile || !tileDc) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "stripes");
  {
    const SelectScope select(tileDc.get(), tile.get());
    FillBox(tileDc.get(), {0, 0, spacing, spacing}, kBackground);
    for (int y = 0; y < spacing; ++y) {
      for (int x = 0; x < spacing; ++x) {
        if ((x - y + spacing) % spacing < thickness) SetPixelV(tileDc.get(), x, y, kStripes);
      }
    }
  }
  BrushHandle brush(CreatePatternBrush(tile.get()));
  if (!brush) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreatePatternBrush");
  return brush;
}

RECT Inset(RECT box, int by) { return {box.left + by, box.top + by, box.right - by, box.bottom - by}; }

}  // namespace

int TfrmCmdHelp::createAndShowModal() {
  TfrmCmdHelp window;
  return window.ShowModal();
}

TfrmCmdHelp::TfrmCmdHelp() {
  for (const Label& label : kLabels) {
    const std::u16string text = label.kind == LabelKind::Link ? std::u16string(label.text) : _(label.text);
    texts_.push_back(platform::ToWide(text));
  }
  CreateTopLevel(L"ZelkoraCmdHelp", L"Zelkora", WS_POPUP | WS_CLIPCHILDREN, kClientWidth, kClientHeight);
  okButton_ = CreateWindowExW(0, L"BUTTON", platform::ToWide(_(u"OK")).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd(),
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOkButtonId)), GetModuleHandleW(nullptr),
                              nullptr);
  if (okButton_ == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
  Layout(GetDpiForWindow(hwnd()), nullptr);
  SetFocus(okButton_);
}

int TfrmCmdHelp::Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI); }

void TfrmCmdHelp::Layout(UINT dpi, const RECT* suggested) {
  dpi_ = dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
  textFont_ = MakeTahoma(Scale(11), false, false);
  boldFont_ = MakeTahoma(Scale(11), true, false);
  linkFont_ = MakeTahoma(Scale(11), true, true);
  headerFont_ = MakeTahoma(Scale(16), true, false);
  SendMessageW(okButton_, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.get()), FALSE);
  SetWindowPos(okButton_, nullptr, Scale(kOkButton.left), Scale(kOkButton.top),
               Scale(kOkButton.right - kOkButton.left), Scale(kOkButton.bottom - kOkButton.top),
               SWP_NOZORDER | SWP_NOACTIVATE);

  const int width = Scale(kClientWidth);
  const int height = Scale(kClientHeight);
  POINT at{};
  if (suggested != nullptr) {
    at = {suggested->left, suggested->top};
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      const RECT& screen = monitor.rcMonitor;
      at = {screen.left + (screen.right - screen.left - width) / 2, screen.top + (screen.bottom - screen.top - height) / 2};
    }
  }
  SetWindowPos(hwnd(), nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

RECT TfrmCmdHelp::LinkRect() const {
  const Label& link = kLabels[kLinkIndex];
  RECT box{Scale(link.left), Scale(link.top), Scale(link.left + link.width), Scale(link.top + link.height)};
  const HDC dc = GetDC(hwnd());
  if (dc != nullptr) {
    const SelectScope font(dc, linkFont_.get());
    SIZE extent{};
    const std::wstring& text = texts_[kLinkIndex];
    if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent))
      box.right = std::max(box.right, box.left + extent.cx);
    ReleaseDC(hwnd(), dc);
  }
  return box;
}

LRESULT TfrmCmdHelp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case WM_LBUTTONUP:
      OnLeftButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CLOSE:
      EndModal(IDCANCEL);
      return 0;
    case WM_DPICHANGED:
      Layout(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

void TfrmCmdHelp::OnPaint() {
  const PaintScope paint(hwnd());
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Drawn off screen first, so the stripes never flicker through the text.
  const MemoryDc canvas(CreateCompatibleDC(paint.dc()));
  const BitmapHandle bitmap(CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
  if (!canvas || !bitmap) return;
  const HDC dc = canvas.get();
  const SelectScope selectBitmap(dc, bitmap.get());

  const int line = std::max(1, Scale(1));
  FillBox(dc, client, kStripes);
  FillBox(dc, Inset(client, line), RGB(255, 255, 255));
  const RECT inner = Inset(client, 3 * line);
  const BrushHandle stripes = MakeStripeBrush(dc, std::max(kStripeSpacing, Scale(kStripeSpacing)), line);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  FillRect(dc, &inner, stripes.get());

  DrawProductLogo(dc, {Scale(kLogo.left), Scale(kLogo.top), Scale(kLogo.right), Scale(kLogo.bottom)});

  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const Label& label = kLabels[i];
    HFONT font = textFont_.get();
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    std::optional<COLORREF> opaque;
    switch (label.kind) {
      case LabelKind::Header: font = headerFont_.get(); break;
      case LabelKind::Heading: font = boldFont_.get(); break;
      case LabelKind::Link:
        font = linkFont_.get();
        colour = kLinkText;
        opaque = kLinkBackground;
        break;
      case LabelKind::Argument: opaque = kBackground; break;
      case LabelKind::Text: break;
    }
    const SelectScope selectFont(dc, font);
    const std::wstring& text = texts_[i];
    RECT box{Scale(label.left), Scale(label.top), Scale(label.left + label.width), Scale(label.top + label.height)};
    // The designed sizes fit the English texts; a longer translation widens the label.
    SIZE extent{};
    if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent))
      box.right = std::max(box.right, box.left + extent.cx);
    if (opaque) FillBox(dc, box, *opaque);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void TfrmCmdHelp::OnCommand(WORD id) {
  // Enter and Escape arrive as IDOK and IDCANCEL: the button is neither
  // default nor cancel, so only a click on it closes the window.
  if (id == kOkButtonId) EndModal(IDOK);
}

bool TfrmCmdHelp::OnSetCursor() {
  POINT at{};
  if (!GetCursorPos(&at) || !ScreenToClient(hwnd(), &at)) return false;
  const RECT link = LinkRect();
  if (!PtInRect(&link, at)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void TfrmCmdHelp::OnLeftButtonUp(POINT at) {
  const RECT link = LinkRect();
  if (PtInRect(&link, at)) OpenLink();
}

void TfrmCmdHelp::OpenLink() {
  // A missing browser leaves the window as it is; there is nobody to tell.
  ShellExecuteW(hwnd(), L"open", texts_[kLinkIndex].c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace zelkora::ui
