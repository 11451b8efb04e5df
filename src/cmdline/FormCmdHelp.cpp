/*
 * Shows a fixed dialog that lists the command line switches. Its header, clickable address,
 * headings and syntax lines are all drawn directly rather than as controls. The constructor
 * translates each label of the design table, OnInit measures them in their fonts, and LayOut turns
 * the design coordinates, which are pixels at 96 DPI, into boxes that grow to fit longer
 * translations and stay aligned. Paint draws those boxes, and the cursor and click handlers use
 * the link's box to open the address through the shell. Texts and boxes share their index with
 * kLabels, so kLabels, texts_ and boxes_ must stay in the same order.
 */
#include "cmdline/FormCmdHelp.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "kit/Dpi.h"
#include "kit/PatternBackground.h"
#include "dialogs/ProductLogo.h"

namespace zelkora::ui {

namespace {

constexpr int kClientWidth = 586;
constexpr int kClientHeight = 460;
// Design rectangles and sizes are pixels at 96 DPI and are scaled where they are used.
constexpr RECT kLogo{16, 19, 16 + 64, 19 + 128};
constexpr RECT kOkButton{255, 424, 255 + 75, 424 + 25};
constexpr int kHeaderPixels = 16;

constexpr COLORREF kLinkBackground = RGB(217, 255, 142);
constexpr COLORREF kLinkText = RGB(0, 0, 255);

constexpr std::u16string_view kCommandLineUrl = u"https://www.zelkora.org/en/command-line";

// The kind picks font and colour in FontOf and Paint, and LayOut places Argument labels behind the
// label before them.
enum class LabelKind { Header, Link, Heading, Text, Argument };

struct Label {
  int left, top, width, height;
  LabelKind kind;
  std::u16string_view text;
};

// N_ only marks the texts for translation and the constructor translates them. Each entry gives
// left, top, width and height in design pixels.
constexpr std::array<Label, 30> kLabels{{
    {104, 14, 215, 19, LabelKind::Header, N_(u"Command line parameters")},
    {104, 36, 248, 13, LabelKind::Link, kCommandLineUrl},
    {104, 64, 105, 13, LabelKind::Heading, N_(u"Set variable value:")},
    {112, 80, 97, 13, LabelKind::Text, u"-S [-C] [-E] [-U | -M]"},
    // TRANSLATORS: "variable" and "variable value" stand for the arguments a user types.
    {216, 80, 67, 13, LabelKind::Argument, N_(u"variable value")},
    {112, 104, 11, 13, LabelKind::Text, u"-C"},
    {160, 104, 270, 13, LabelKind::Text, N_(u"Clean up paths (remove duplicates and empty elements)")},
    {112, 120, 10, 13, LabelKind::Text, u"-E"},
    {160, 120, 254, 13, LabelKind::Text, N_(u"If variable doesn't exist then create it as expandable")},
    {112, 136, 11, 13, LabelKind::Text, u"-U"},
    {160, 136, 185, 13, LabelKind::Text, N_(u"Process user variables (default option)")},
    {112, 152, 12, 13, LabelKind::Text, u"-M"},
    {160, 152, 170, 13, LabelKind::Text, N_(u"Process system (machine) variables")},
    {104, 176, 72, 13, LabelKind::Heading, N_(u"Insert value:")},
    {112, 192, 95, 13, LabelKind::Text, u"-I [-C] [-E] [-U | -M]"},
    {214, 192, 67, 13, LabelKind::Argument, N_(u"variable value")},
    {104, 216, 80, 13, LabelKind::Heading, N_(u"Append value:")},
    {112, 232, 98, 13, LabelKind::Text, u"-A [-C] [-E] [-U | -M]"},
    {217, 232, 67, 13, LabelKind::Argument, N_(u"variable value")},
    {104, 256, 84, 13, LabelKind::Heading, N_(u"Remove value:")},
    {112, 272, 77, 13, LabelKind::Text, u"-R [-C] [-U | -M]"},
    {196, 272, 67, 13, LabelKind::Argument, N_(u"variable value")},
    {104, 296, 89, 13, LabelKind::Heading, N_(u"Delete variable:")},
    {112, 312, 55, 13, LabelKind::Text, u"-D [-U | -M]"},
    {174, 312, 38, 13, LabelKind::Argument, N_(u"variable")},
    {104, 336, 190, 13, LabelKind::Heading, N_(u"Checks and clean-up for scripts:")},
    {112, 352, 180, 13, LabelKind::Text, u"--check [--user | --system] [--json]"},
    {112, 368, 290, 13, LabelKind::Text, u"--clean [--user | --system] [--missing] [--dry-run] [--json]"},
    {112, 384, 165, 13, LabelKind::Text, u"--export FILE [--user | --system]"},
    {112, 400, 225, 13, LabelKind::Text, u"--import FILE [--replace] [--dry-run] [--json]"},
}};
// Must stay the position of the Link entry in kLabels, as LinkRect and the click handler index by
// it.
constexpr std::size_t kLinkIndex = 1;
// Between a syntax line and its argument, and before the explanations.
constexpr int kDesignArgumentGap = 7;
constexpr int kDesignExplanationGap = 8;
constexpr int kDesignRightMargin = 16;
// Labels starting at exactly this design x form the explanation column that LayOut moves as one.
constexpr int kDesignExplanationLeft = 160;

// The interface font in bold, at another height, perhaps underlined.
UniqueFont BoldVariant(HFONT base, int pixelHeight, bool underline) {
  LOGFONTW font{};
  // A negative height asks GDI for that character height in pixels; a base font that cannot be
  // read gives null.
  if (GetObjectW(base, sizeof(font), &font) == 0) return nullptr;
  font.lfHeight = -pixelHeight;
  font.lfWeight = FW_BOLD;
  font.lfUnderline = underline ? TRUE : FALSE;
  return UniqueFont(CreateFontIndirectW(&font));
}

void FillBox(HDC dc, const RECT& box, COLORREF colour) {
  const UniqueBrush brush(CreateSolidBrush(colour));
  // When no brush can be made the box is left unfilled.
  if (brush) FillRect(dc, &box, brush.get());
}

}  // namespace

TfrmCmdHelp::Layout TfrmCmdHelp::LayOut(const std::vector<int>& textWidths, UINT dpi) {
  // MulDiv rounds the result: at 144 DPI the design left 104 becomes 156.
  const auto scale = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
  Layout layout;
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const Label& label = kLabels[i];
    const int width = i < textWidths.size() ? textWidths[i] : 0;
    // A box is at least its scaled design width but grows to the measured text, so a longer
    // translation widens it; without measured widths the design width alone is used.
    layout.boxes.push_back({scale(label.left), scale(label.top), scale(label.left) + std::max(scale(label.width), width),
                            scale(label.top + label.height)});
  }
  // The explanations form one column right of the widest switch.
  int explanations = scale(kDesignExplanationLeft);
  for (std::size_t i = 0; i + 1 < kLabels.size(); ++i) {
    // A pair is a label followed by an explanation on the same row, such as -C and its text. At 96
    // DPI -C ends at 123, plus 8 is 131, below 160, so the column moves only when some switch
    // measures wider than about 40 pixels.
    if (kLabels[i + 1].left == kDesignExplanationLeft && kLabels[i + 1].top == kLabels[i].top)
      explanations = std::max(explanations, static_cast<int>(layout.boxes[i].right) + scale(kDesignExplanationGap));
  }
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    RECT& box = layout.boxes[i];
    // Every explanation moves to the shared column, never left of its scaled design place, since
    // the column starts there.
    if (kLabels[i].left == kDesignExplanationLeft) OffsetRect(&box, explanations - box.left, 0);
    // An argument follows its own syntax line.
    if (kLabels[i].kind == LabelKind::Argument && i > 0) {
      // With the design values the -S syntax line ends at 112 + 97 = 209 and its argument starts
      // at 216, exactly the gap; a wider syntax line pushes the argument right, never left.
      const int after = layout.boxes[i - 1].right + scale(kDesignArgumentGap);
      if (box.left < after) OffsetRect(&box, after - box.left, 0);
    }
  }
  layout.clientWidth = scale(kClientWidth);
  // The window is at least its design width and grows to the rightmost box plus the margin.
  for (const RECT& box : layout.boxes)
    layout.clientWidth = std::max(layout.clientWidth, static_cast<int>(box.right) + scale(kDesignRightMargin));
  return layout;
}

INT_PTR TfrmCmdHelp::createAndShowModal() {
  TfrmCmdHelp window;
  // The dialog lives on this stack frame and has no owner window; the answer is whatever ShowModal
  // returns.
  return window.ShowModal(nullptr);
}

TfrmCmdHelp::TfrmCmdHelp() : ModalDialog(L"Zelkora", kClientWidth, kClientHeight, false) {
  for (const Label& label : kLabels) {
    // An address is no text to translate.
    texts_.push_back(platform::ToWide(label.kind == LabelKind::Link ? std::u16string(label.text) : _(label.text)));
  }
}

HWND TfrmCmdHelp::OnInit() {
  // The fonts must exist before measuring, since FontOf hands them to the device context.
  boldFont_ = BoldVariant(font(), Scale(11), false);
  linkFont_ = BoldVariant(font(), Scale(11), true);
  headerFont_ = BoldVariant(font(), Scale(kHeaderPixels), false);
  // The columns follow from the texts as this font at this DPI draws them.
  std::vector<int> widths;
  // Without a device context, widths stays empty and LayOut falls back to the design widths.
  if (HDC dc = GetDC(hwnd())) {
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
      // Each text is measured in the font Paint draws it with, so the boxes fit what is drawn.
      const SelectScope select(dc, FontOf(static_cast<int>(kLabels[i].kind)));
      SIZE extent{};
      const std::wstring& text = texts_[i];
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      widths.push_back(extent.cx);
    }
    ReleaseDC(hwnd(), dc);
  }
  const Layout layout = LayOut(widths, DpiOf(hwnd()));
  boxes_ = layout.boxes;
  // Widens the client area when the laid-out boxes need more than the design width.
  RequireClientWidth(layout.clientWidth);
  // OK stays in the middle of a window that grew.
  const int okWidth = kOkButton.right - kOkButton.left;
  // The larger of the scaled design left and the centred position. At the design width 586, (586 -
  // 75) / 2 = 255, the design left; at a width of 700 it is 312.
  const int okLeft = std::max(Scale(kOkButton.left), (layout.clientWidth - Scale(okWidth)) / 2);
  HWND ok = AddControl(L"BUTTON", platform::ToWide(_(u"OK")), WS_TABSTOP | BS_DEFPUSHBUTTON, kOkButton.left,
                       kOkButton.top, okWidth, kOkButton.bottom - kOkButton.top, IDOK);
  if (ok != nullptr) {
    // The button is added at design coordinates and then moved to the scaled, centred place,
    // keeping its size.
    SetWindowPos(ok, nullptr, okLeft, Scale(kOkButton.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return ok;
}

bool TfrmCmdHelp::OnCommand(int id, int notification, HWND) {
  // OK is the default button: Return presses it, and Escape closes the
  // window the same way.
  if ((id != IDOK && id != IDCANCEL) || notification != BN_CLICKED) return false;
  EndModal(IDOK);
  return true;
}

HFONT TfrmCmdHelp::FontOf(int kind) const {
  // kind is a LabelKind cast to int; Text and Argument use the dialog's own font.
  switch (static_cast<LabelKind>(kind)) {
    case LabelKind::Header: return headerFont_.get();
    case LabelKind::Heading: return boldFont_.get();
    case LabelKind::Link: return linkFont_.get();
    default: return font();
  }
}

bool TfrmCmdHelp::OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
  // The off-screen paint helper gets each message first and takes the ones it handles.
  if (HandleOffScreenPaint(hwnd(), message, result, [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
    return true;
  }
  switch (message) {
    case WM_SETCURSOR:
      // Outside the link the message goes on to default handling and the normal cursor; TRUE tells
      // the system the cursor is set.
      if (!OnSetCursor()) return false;
      result = TRUE;
      return true;
    case WM_LBUTTONUP:
      // GET_X_LPARAM and GET_Y_LPARAM keep the client coordinates signed.
      OnLeftButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return true;
    default:
      return false;
  }
}

void TfrmCmdHelp::Paint(HDC dc, const RECT& client) const {
  // The pattern's scale is at least 1 even at low DPI.
  PaintPatternBackground(dc, client, std::max(1, Scale(1)));

  DrawProductLogo(dc, {Scale(kLogo.left), Scale(kLogo.top), Scale(kLogo.right), Scale(kLogo.bottom)});

  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    HFONT labelFont = font();
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    std::optional<COLORREF> opaque;
    switch (kLabels[i].kind) {
      case LabelKind::Header:
        labelFont = headerFont_.get();
        break;
      case LabelKind::Heading:
        labelFont = boldFont_.get();
        break;
      case LabelKind::Link:
        labelFont = linkFont_.get();
        colour = kLinkText;
        opaque = kLinkBackground;
        break;
      case LabelKind::Argument:
        // An argument's box is filled with kPatternBackground, so the pattern does not run behind
        // its text.
        opaque = kPatternBackground;
        break;
      case LabelKind::Text:
        break;
    }
    const SelectScope selectFont(dc, labelFont);
    RECT box = boxes_[i];
    // The fill covers the whole box, which after layout may be wider than the text.
    if (opaque) FillBox(dc, box, *opaque);
    SetTextColor(dc, colour);
    const std::wstring& text = texts_[i];
    // DT_NOPREFIX keeps an & in a translation from turning into an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// Before OnInit lays out the boxes the link rectangle is empty, so no point falls inside it.
RECT TfrmCmdHelp::LinkRect() const { return boxes_.size() > kLinkIndex ? boxes_[kLinkIndex] : RECT{}; }

bool TfrmCmdHelp::OnSetCursor() const {
  POINT at{};
  // Answering false leaves the cursor to default handling.
  if (!GetCursorPos(&at) || !ScreenToClient(hwnd(), &at)) return false;
  const RECT link = LinkRect();
  if (!PtInRect(&link, at)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void TfrmCmdHelp::OnLeftButtonUp(POINT at) const {
  const RECT link = LinkRect();
  // Without a browser the click does nothing; the window stays either way.
  if (PtInRect(&link, at))
    ShellExecuteW(hwnd(), L"open", texts_[kLinkIndex].c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace zelkora::ui
