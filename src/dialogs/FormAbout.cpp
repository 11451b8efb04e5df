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

UniqueFont FontVariant(HFONT base, int height, bool underline) {
  LOGFONTW font{};
  if (GetObjectW(base, sizeof(font), &font) == 0) return nullptr;
  if (height != 0) font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfUnderline = underline ? TRUE : FALSE;
  return UniqueFont(CreateFontIndirectW(&font));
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
  HWND ok = AddControl(L"BUTTON", platform::ToWide(_(u"OK")), WS_TABSTOP | BS_DEFPUSHBUTTON, kOkButton.left,
                       kOkButton.top, kOkButton.right - kOkButton.left, kOkButton.bottom - kOkButton.top, IDOK);
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Between "Special thanks:" and OK, the window's width but a small margin.
  const RECT box{Scale(3), Scale(kSpecialThanks.y + 20), client.right - Scale(3),
                 Scale(kSpecialThanks.y + 20) + Scale(kOkButton.top - kSpecialThanks.y - 30)};
  std::vector<std::wstring> lines;
  for (const std::u16string& line : AboutCredits()) lines.push_back(platform::ToWide(line));
  credits_.Create(hwnd(), box, kPatternBackground, font(), std::move(lines));
  credits_.Animate(true);
  return ok;
}

bool TfrmAbout::OnCommand(int id, int notification, HWND) {
  if ((id != IDOK && id != IDCANCEL) || notification != BN_CLICKED) return false;
  EndModal(IDOK);
  return true;
}

bool TfrmAbout::OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
  if (HandleOffScreenPaint(hwnd(), message, result, [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
    return true;
  }
  switch (message) {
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

RECT TfrmAbout::LinkRect() const {
  RECT box{Scale(kAddress.x), Scale(kAddress.y), Scale(kAddress.x), Scale(kAddress.y)};
  HDC dc = GetDC(hwnd());
  if (dc == nullptr) return box;
  {
    const SelectScope select(dc, linkFont_ ? linkFont_.get() : font());
    DrawTextW(dc, address_.c_str(), static_cast<int>(address_.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  ReleaseDC(hwnd(), dc);
  return box;
}

void TfrmAbout::Paint(HDC dc, const RECT& client) const {
  PaintPatternBackground(dc, client, std::max(1, Scale(1)));
  DrawProductLogo(dc, {Scale(kLogo.left), Scale(kLogo.top), Scale(kLogo.right), Scale(kLogo.bottom)});
  SetBkMode(dc, TRANSPARENT);
  const auto draw = [&](const std::wstring& text, POINT at, HFONT textFont, COLORREF colour) {
    const SelectScope select(dc, textFont != nullptr ? textFont : font());
    SetTextColor(dc, colour);
    RECT box{Scale(at.x), Scale(at.y), client.right, client.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  };
  const COLORREF black = RGB(0, 0, 0);
  draw(L"Zelkora ", kTitle, titleFont_.get(), black);
  draw(versionLine_, kVersion, font(), black);
  draw(notice_, kNotice, font(), black);
  draw(address_, kAddress, linkFont_.get(), kLinkText);
  draw(specialThanks_, kSpecialThanks, font(), black);
}

}  // namespace zelkora::ui
