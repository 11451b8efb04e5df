#include "dialogs/FormAbout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "dialogs/AboutText.h"
#include "i18n/LanguageSelection.h"
#include "i18n/Languages.h"
#include "i18n/Translate.h"
#include "kit/GdiObjects.h"
#include "kit/PatternBackground.h"
#include "platform/AnsiText.h"
#include "platform/ResourceCatalogues.h"
#include "platform/WideText.h"
#include "update/UpdateSettings.h"

namespace zelkora::ui {
namespace {

// Where the web address stands, at 96 DPI.
constexpr POINT kOnTheAddress{160, 89};

TEST(AboutWindow, EnterEscapeAndOkCloseItAClickOnTheAddressDoesNot) {
  std::u16string opened;
  const TfrmAbout::UrlOpener open = [&](std::u16string_view address) { opened = address; };
  const std::function<void(HWND)> closers[] = {
      [](HWND window) { test::PressKey(window, VK_RETURN); },
      [](HWND window) { test::PressKey(window, VK_ESCAPE); },
      [](HWND window) { PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0); },
  };
  for (const auto& close : closers) {
    test::WhenDialogOpens([&](HWND window) {
      close(window);
      // Should that not close it, the close box does, and the answer tells.
      test::ClickCloseBox(window);
    });
    EXPECT_EQ(TfrmAbout::createAndShowModal(nullptr, open), IDOK);
  }
  EXPECT_TRUE(opened.empty());

  test::WhenDialogOpens([](HWND window) {
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(kOnTheAddress.x, kOnTheAddress.y));
    test::ClickCloseBox(window);
  });
  EXPECT_EQ(TfrmAbout::createAndShowModal(nullptr, open), IDCANCEL) << "the click closed the window";
  EXPECT_EQ(opened, kWebSite);
}

// Every text of the window stands whole on its line, in every language: the
// labels in their own fonts, the acknowledgements across the box they scroll
// through.
TEST(AboutWindow, EveryTextShowsWholeInEveryLanguage) {
  const platform::ResourceCatalogues catalogues;
  std::vector<std::string> problems;
  for (const Language& language : Languages()) {
    SelectLanguage(language.code, catalogues);
    const std::string name(language.name.begin(), language.name.end());
    test::WhenDialogOpens([&](HWND window) {
      // The texts are labels, which the check below can measure.
      const std::wstring notice = platform::ToWide(_(u"Free software, provided as is, without any warranty"));
      if (FindWindowExW(window, nullptr, L"STATIC", notice.c_str()) == nullptr) problems.push_back(name + ": no notice");
      for (const std::wstring& problem : test::TextsNotShownWhole(window)) {
        problems.push_back(name + ": " + platform::ToUtf8(problem));
      }
      HWND credits = FindWindowExW(window, nullptr, L"ZelkoraCreditsBox", nullptr);
      RECT box{};
      GetClientRect(credits, &box);
      HDC dc = GetDC(credits);
      const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(GetDlgItem(window, IDOK), WM_GETFONT, 0, 0));
      const HGDIOBJ old = SelectObject(dc, font);
      for (const std::u16string& line : AboutCredits()) {
        const std::wstring text = platform::ToWide(line);
        RECT measured{};
        DrawTextW(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        if (measured.right > box.right) problems.push_back(name + ": the credit '" + platform::ToUtf8(text) + "' is cut");
      }
      SelectObject(dc, old);
      ReleaseDC(credits, dc);
      test::PressKey(window, VK_ESCAPE);
    });
    TfrmAbout::createAndShowModal(nullptr, [](std::u16string_view) {});
  }
  SelectLanguage(u"en", catalogues);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The background pixel by pixel at the design size: outlines and stripes
// where x - y is a multiple of 5, from 3 to W-4 and H-4.
TEST(AboutWindow, PatternedBackground) {
  constexpr int kWidth = 446;
  constexpr int kHeight = 274;
  HDC screen = GetDC(nullptr);
  const UniqueMemoryDc dc(CreateCompatibleDC(screen));
  const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(dc && bitmap);
  const SelectScope select(dc.get(), bitmap.get());
  PaintPatternBackground(dc.get(), {0, 0, kWidth, kHeight}, 1);
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  struct Pixel {
    int x, y;
    COLORREF colour;
  };
  const Pixel pixels[] = {
      {0, 0, kPatternStripes},          {kWidth - 1, 100, kPatternStripes}, {50, kHeight - 1, kPatternStripes},
      {1, 1, kWhite},                   {2, 50, kWhite},                    {kWidth - 2, 7, kWhite},
      {kWidth - 3, 7, kWhite},          {60, kHeight - 3, kWhite},          {3, 3, kPatternStripes},
      {4, 3, kPatternBackground},       {8, 3, kPatternStripes},            {3, 8, kPatternStripes},
      {100, 95, kPatternStripes},       {101, 95, kPatternBackground},      {kWidth - 4, kHeight - 4, kPatternBackground},
      {kWidth - 4, 3 + (kWidth - 4 - 3) % 5, kPatternStripes},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(GetPixel(dc.get(), p.x, p.y), p.colour) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace zelkora::ui
