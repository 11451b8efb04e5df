#include "dialogs/FormAbout.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogDriver.h"
#include "kit/GdiObjects.h"
#include "kit/PatternBackground.h"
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
