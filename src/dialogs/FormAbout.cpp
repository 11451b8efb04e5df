#include "dialogs/FormAbout.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/AboutText.h"
#include "platform/Version.h"
#include "platform/WideText.h"
#include "kit/PatternBackground.h"
#include "dialogs/ProductLogo.h"
#include "i18n/Translate.h"
#include "base/WebSite.h"

namespace zelkora::ui {
namespace {

constexpr int kClientWidth = 446;
constexpr int kClientHeight = 274;
constexpr RECT kLogo{20, 20, 20 + 64, 20 + 128};
constexpr POINT kTitle{116, 20};
constexpr POINT kVersion{176, 45};
constexpr POINT kNotice{134, 64};
constexpr POINT kAddress{154, 83};
constexpr POINT kSpecialThanks{187, 122};
constexpr RECT kOkButton{186, 233, 186 + 75, 233 + 25};
constexpr int kTitlePoints = 12;
constexpr COLORREF kLinkText = RGB(0, 0, 255);
// The texts stand right of the logo and keep this far from the right edge.
constexpr int kTextLeft = kLogo.right + 12;
constexpr int kTextMargin = 8;
constexpr int kCreditsMargin = 3;
enum LabelId : int { kTitleId = 100, kVersionId, kNoticeId, kAddressId, kSpecialThanksId };

UniqueFont FontVariant(HFONT base, int height, bool underline) {
  LOGFONTW font{};
  if (GetObjectW(base, sizeof(font), &font) == 0) return nullptr;
  if (height != 0) font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfUnderline = underline ? TRUE : FALSE;
  return UniqueFont(CreateFontIndirectW(&font));
}

// The room `text` takes on one line in `textFont`.
SIZE TextExtent(HWND window, const std::wstring& text, HFONT textFont) {
  RECT box{};
  HDC dc = GetDC(window);
  if (dc == nullptr) return {0, 0};
  {
    const SelectScope select(dc, textFont);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  ReleaseDC(window, dc);
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

INT_PTR TfrmAbout::createAndShowModal(HWND owner, UrlOpener openUrl) {
  TfrmAbout window(std::move(openUrl));
  return window.ShowModal(owner);
}

TfrmAbout::TfrmAbout(UrlOpener openUrl)
    : ModalDialog(L"Zelkora", kClientWidth, kClientHeight, false), openUrl_(std::move(openUrl)) {
  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  versionLine_ = platform::ToWide(AboutVersionLine(version.major, version.minor, version.build));
  notice_ = platform::ToWide(_(u"Free software, provided as is, without any warranty"));
  specialThanks_ = platform::ToWide(_(u"Special thanks:"));
  address_ = platform::ToWide(kWebSite);
}

HWND TfrmAbout::OnInit() {
  titleFont_ = FontVariant(font(), -MulDiv(kTitlePoints, Scale(96), 72), false);
  linkFont_ = FontVariant(font(), 0, true);
  AddText(L"Zelkora ", kTitle, titleFont_ ? titleFont_.get() : font(), kTitleId);
  AddText(versionLine_, kVersion, font(), kVersionId);
  AddText(notice_, kNotice, font(), kNoticeId);
  link_ = AddText(address_, kAddress, linkFont_ ? linkFont_.get() : font(), kAddressId);
  AddText(specialThanks_, kSpecialThanks, font(), kSpecialThanksId);
  ok_ = AddControl(L"BUTTON", platform::ToWide(_(u"OK")), WS_TABSTOP | BS_DEFPUSHBUTTON, kOkButton.left,
                   kOkButton.top, kOkButton.right - kOkButton.left, kOkButton.bottom - kOkButton.top, IDOK);
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Between "Special thanks:" and OK, the window's width but a small margin.
  const RECT box{Scale(kCreditsMargin), Scale(kSpecialThanks.y + 20), client.right - Scale(kCreditsMargin),
                 Scale(kSpecialThanks.y + 20) + Scale(kOkButton.top - kSpecialThanks.y - 30)};
  std::vector<std::wstring> lines;
  for (const std::u16string& line : AboutCredits()) lines.push_back(platform::ToWide(line));
  // Each acknowledgement shows whole on its line.
  for (const std::wstring& line : lines) {
    RequireClientWidth(TextExtent(hwnd(), line, font()).cx + 2 * Scale(kCreditsMargin + kTextMargin));
  }
  credits_.Create(hwnd(), box, kPatternBackground, font(), std::move(lines));
  credits_.Animate(true);
  return ok_;
}

HWND TfrmAbout::AddText(const std::wstring& text, POINT at, HFONT textFont, int id) {
  const SIZE size = TextExtent(hwnd(), text, textFont);
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int left = std::max(Scale(kTextLeft), std::min(Scale(at.x), static_cast<int>(client.right) -
                                                                         Scale(kTextMargin) - static_cast<int>(size.cx)));
  HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, left,
                               Scale(at.y), size.cx, size.cy, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  if (label != nullptr) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(textFont), FALSE);
  RequireClientWidth(left + static_cast<int>(size.cx) + Scale(kTextMargin));
  return label;
}

void TfrmAbout::OnGrown(int extra) {
  // The acknowledgements take the new width, and OK stays in the middle.
  ShiftControl(credits_.hwnd(), 0, extra);
  ShiftControl(ok_, extra / 2, 0);
}

// The labels stand on the window's pattern: each paints its share of it
// under its text.
LRESULT TfrmAbout::LabelColours(HDC dc, HWND label) const {
  const RECT place = PlaceOf(label);
  RECT client{};
  GetClientRect(hwnd(), &client);
  POINT origin{};
  SetViewportOrgEx(dc, -place.left, -place.top, &origin);
  PaintPatternBackground(dc, client, std::max(1, Scale(1)));
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, label == link_ ? kLinkText : RGB(0, 0, 0));
  return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

bool TfrmAbout::OnCommand(int id, int notification, HWND) {
  if ((id != IDOK && id != IDCANCEL) || notification != BN_CLICKED) return false;
  EndModal(IDOK);
  return true;
}

bool TfrmAbout::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (HandleOffScreenPaint(hwnd(), message, result, [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
    return true;
  }
  switch (message) {
    case WM_CTLCOLORSTATIC:
      result = LabelColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      return true;
    case WM_SETCURSOR: {
      POINT at{};
      const RECT link = LinkRect();
      if (!GetCursorPos(&at) || !ScreenToClient(hwnd(), &at) || !PtInRect(&link, at)) return false;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    }
    case WM_LBUTTONUP: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const RECT link = LinkRect();
      if (!PtInRect(&link, at)) return false;
      // The window stays open; without a browser nothing happens.
      if (openUrl_) {
        openUrl_(platform::ToUtf16(address_));
      } else {
        ShellExecuteW(hwnd(), L"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      }
      return true;
    }
    default:
      return false;
  }
}

RECT TfrmAbout::LinkRect() const { return PlaceOf(link_); }

void TfrmAbout::Paint(HDC dc, const RECT& client) const {
  PaintPatternBackground(dc, client, std::max(1, Scale(1)));
  DrawProductLogo(dc, {Scale(kLogo.left), Scale(kLogo.top), Scale(kLogo.right), Scale(kLogo.bottom)});
}

}  // namespace zelkora::ui
