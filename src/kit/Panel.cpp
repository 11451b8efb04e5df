/*
 * Builds a captioned panel as a child window. Create stores the caption, image list and button
 * list, creates the panel, then creates a flat toolbar inside it with one button per TitleButton,
 * plus a close button when a close command is given. OnSize keeps the toolbar right-aligned in the
 * title bar, records captionEnd_ for OnPaint and stretches the content window below the title.
 * OnPaint fills the bar and draws the image and the shortened caption. Toolbar clicks go on to the
 * parent as WM_COMMAND, tooltip texts are read from buttons_ when asked for, and other
 * notifications are forwarded to the parent.
 */
#include "kit/Panel.h"

#include <windowsx.h>

#include <algorithm>

#include "kit/Dpi.h"
#include "kit/ImageLists.h"
#include "kit/SkinColours.h"

namespace zelkora::kit {
namespace {

constexpr int kDesignTitleHeight = 24;
constexpr int kCloseButtonOffset = 0x7000;  // toolbar ids of the close button

}  // namespace

void Panel::Create(HWND parent, int id, HIMAGELIST images, int captionImage, std::wstring caption,
                   std::vector<TitleButton> buttons, int closeCommandId, int closeImage) {
  closeImage_ = closeImage;
  images_ = images;
  captionImage_ = captionImage;
  caption_ = std::move(caption);
  buttons_ = std::move(buttons);
  closeCommandId_ = closeCommandId;
  CreateChild(L"ZelkoraPanel", parent, id, 0);
  // The DPI can only be read once CreateChild has made the panel's window, and the toolbar padding
  // below depends on it.
  UpdateDpi();

  toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | TBSTYLE_CUSTOMERASE |
                                 CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                             0, 0, 0, 0, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // Without a toolbar the panel still paints and lays out its content, and the button methods
  // check toolbar_ before using it.
  if (toolbar_ == nullptr) return;
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageW(toolbar_, TB_SETPADDING, 0, MAKELPARAM(Scale(4, dpi_), Scale(3, dpi_)));
  std::vector<TBBUTTON> tbButtons;
  for (const TitleButton& button : buttons_) {
    TBBUTTON b{};
    b.iBitmap = button.image;
    b.idCommand = button.id;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    tbButtons.push_back(b);
  }
  if (closeCommandId_ != 0) {
    TBBUTTON b{};
    b.iBitmap = closeImage_ >= 0 ? closeImage_ : I_IMAGENONE;
    // The close button gets a fixed toolbar id, and HandleMessage turns it back into
    // closeCommandId_ before telling the parent.
    b.idCommand = kCloseButtonOffset;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    tbButtons.push_back(b);
  }
  SendMessageW(toolbar_, TB_ADDBUTTONSW, tbButtons.size(), reinterpret_cast<LPARAM>(tbButtons.data()));
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
}

int Panel::AppendCloseGlyph(HIMAGELIST images) {
  // The cross is two diagonals inset by a quarter of the size. LineTo leaves out its end point, so
  // the second stroke is shifted one pixel left to mirror the first: for a 16-pixel image the
  // inset is 4, the pen is 1 wide, and the strokes cover (4,4) to (11,11) and (11,4) to (4,11).
  return AppendDrawnImage(images, [](HDC dc, int width, int height) {
    const int inset = width / 4;
    HPEN pen = CreatePen(PS_SOLID, std::max(1, width / 11), GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, inset, inset, nullptr);
    LineTo(dc, width - inset, height - inset);
    MoveToEx(dc, width - inset - 1, inset, nullptr);
    LineTo(dc, inset - 1, height - inset);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  });
}

void Panel::SetCaption(std::wstring caption) {
  caption_ = std::move(caption);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// Only the stored hint changes, since the tooltip asks OnNotify for its text each time it shows.
void Panel::SetButtonHint(int id, std::wstring hint) {
  for (TitleButton& button : buttons_) {
    if (button.id == id) button.hint = std::move(hint);
  }
}

void Panel::SetContent(HWND content) {
  content_ = content;
  RECT client{};
  GetClientRect(hwnd(), &client);
  OnSize(client.right, client.bottom);
}

void Panel::ShowButton(int id, bool visible) {
  // The layout is redone because OnSize measures the toolbar's button rectangles both to place the
  // toolbar and to end the caption.
  if (toolbar_ != nullptr) SendMessageW(toolbar_, TB_HIDEBUTTON, id, MAKELPARAM(!visible, 0));
  RECT client{};
  GetClientRect(hwnd(), &client);
  OnSize(client.right, client.bottom);
}

void Panel::EnableButton(int id, bool enabled) {
  // TB_COMMANDTOINDEX gives a negative index for an id that is no button, and that makes the call
  // change nothing.
  if (toolbar_ == nullptr || SendMessageW(toolbar_, TB_COMMANDTOINDEX, id, 0) < 0) return;
  SendMessageW(toolbar_, TB_ENABLEBUTTON, id, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

int Panel::TitleHeight() const { return Scale(kDesignTitleHeight, dpi_); }

void Panel::UpdateDpi() {
  dpi_ = DpiOf(hwnd());
  captionFont_ = CreateInterfaceFont(dpi_, true);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      OnSize(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_DPICHANGED_AFTERPARENT:
      UpdateDpi();
      InvalidateRect(hwnd(), nullptr, TRUE);
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == kCloseButtonOffset) id = closeCommandId_;
      // The parent sees the panel as the sender, not the toolbar, and the notification code is 0.
      SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(hwnd()));
      return 0;
    }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

LRESULT Panel::OnNotify(const NMHDR& header) {
  // The flat toolbar would borrow the panel's background through the parent's
  // coordinates, which a mirrored (right-to-left) panel puts elsewhere, leaving
  // the buttons on black; it gets the title bar's colour here instead.
  if (header.hwndFrom == toolbar_ && header.code == NM_CUSTOMDRAW) {
    const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
    if (draw.dwDrawStage != CDDS_PREERASE) return CDRF_DODEFAULT;
    RECT background{};
    GetClientRect(toolbar_, &background);
    FillRect(draw.hdc, &background, SkinBrush(SkinPart::CaptionBack));
    return CDRF_SKIPDEFAULT;
  }
  if (header.code == TTN_GETDISPINFOW) {
    auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
    for (const TitleButton& button : buttons_) {
      // The text points into the hint held in buttons_, so it stays valid until that hint is
      // replaced.
      if (static_cast<UINT_PTR>(button.id) == info.hdr.idFrom) info.lpszText = const_cast<wchar_t*>(button.hint.c_str());
    }
    return 0;
  }
  // Other notifications (the content's) belong to the window that owns the panel.
  return SendMessageW(GetParent(hwnd()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void Panel::OnSize(int width, int height) {
  const int title = TitleHeight();
  if (toolbar_ != nullptr) {
    // The buttons' extent: the right edge of the last visible one.
    SIZE size{0, 0};
    const int count = static_cast<int>(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      RECT item{};
      if (SendMessageW(toolbar_, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) {
        size.cx = std::max<LONG>(size.cx, item.right);
        size.cy = std::max<LONG>(size.cy, item.bottom);
      }
    }
    // The toolbar is kept at least one pixel shorter than the title, so the separator line in the
    // bar's bottom row stays visible.
    const int toolbarHeight = std::min<int>(size.cy, title - 1);
    // The toolbar sits at the right with a small margin and is centred above that line: for a
    // 24-pixel title and 16-pixel buttons its top is (23 - 16) / 2 = 3.
    MoveWindow(toolbar_, width - size.cx - Scale(2, dpi_), (title - 1 - toolbarHeight) / 2, size.cx, toolbarHeight,
               TRUE);
    // The caption stops four scaled pixels left of the toolbar. With width 200, buttons 50 wide
    // and Scale leaving values unchanged, the toolbar starts at 148 and the caption ends at 144.
    captionEnd_ = width - size.cx - Scale(6, dpi_);
  } else {
    captionEnd_ = width;
  }
  if (content_ != nullptr) MoveWindow(content_, 0, title, width, height - title, TRUE);
  RECT titleBar{0, 0, width, title};
  // Only the title needs repainting here, because captionEnd_ and the toolbar's place depend on
  // the width.
  InvalidateRect(hwnd(), &titleBar, TRUE);
}

void Panel::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int title = TitleHeight();
  RECT titleBar{0, 0, client.right, title};
  FillRect(dc, &titleBar, SkinBrush(SkinPart::CaptionBack));
  RECT line{0, title - 1, client.right, title};
  // The bottom row of the title is the line that separates it from the content.
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  int x = Scale(4, dpi_);
  if (images_ != nullptr && captionImage_ >= 0) {
    int iconWidth = 0;
    int iconHeight = 0;
    ImageList_GetIconSize(images_, &iconWidth, &iconHeight);
    ImageList_Draw(images_, captionImage_, dc, x, (title - iconHeight) / 2, ILD_TRANSPARENT);
    x += iconWidth + Scale(4, dpi_);
  }
  HGDIOBJ oldFont = SelectObject(dc, captionFont_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, SkinColour(SkinPart::CaptionText));
  // The caption ends before the buttons: under them it would be hidden
  // without its ellipsis.
  RECT text{x, 0, std::clamp(captionEnd_, x, static_cast<int>(client.right)), title};
  // DT_NOPREFIX shows an ampersand in the caption as written instead of underlining the next
  // letter.
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(hwnd(), &paint);
}

}  // namespace zelkora::kit
