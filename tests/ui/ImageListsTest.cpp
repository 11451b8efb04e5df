#include "kit/ImageLists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/GdiObjects.h"

namespace zelkora::ui {
namespace {

// The fixed numbering that the rest of the window relies on.
TEST(ImageLists, EachListHoldsAllItsImagesAtTheAskedSize) {
  struct Case {
    const char* list;
    ImageList (*load)(int);
    int count;
  };
  const Case cases[] = {
      {"toolbar", LoadToolbarIcons, 20}, {"tree", LoadTreeIcons, 5}, {"status bar", LoadStatusBarIcons, 8},
      {"header", LoadHeaderIcons, 5},    {"tabs", LoadTabIcons, 2}, {"exclusion grid", LoadExclusionGridIcons, 2},
  };
  for (const Case& c : cases) {
    for (const int size : {IconSize(96), IconSize(144)}) {
      const ImageList list = c.load(size);
      EXPECT_EQ(list.Count(), c.count) << c.list << " at " << size;
      int width = 0;
      int height = 0;
      ASSERT_TRUE(ImageList_GetIconSize(list.get(), &width, &height)) << c.list;
      EXPECT_EQ(width, size) << c.list;
      EXPECT_EQ(height, size) << c.list;
    }
  }
}

TEST(ImageLists, TheSideOfTheImagesIsOneTheyAreDrawnAt) {
  const std::pair<UINT, int> cases[] = {{72, 16},  {96, 16},  {110, 16}, {120, 20}, {144, 24},
                                        {168, 24}, {192, 32}, {288, 32}, {0, 16}};
  for (const auto& [dpi, side] : cases) EXPECT_EQ(IconSize(dpi), side) << dpi;
}

TEST(ImageLists, AnIconThatDoesNotLoadIsSkipped) {
  const wchar_t* const names[] = {L"_ICO_SAVE", L"_ICO_NO_SUCH_ICON", L"_ICO_UNDO"};
  EXPECT_EQ(LoadIconList(names, 16).Count(), 2);
}

// The images of an icon group resource, as (side, bits per pixel).
std::vector<std::pair<int, int>> GroupImages(const wchar_t* name) {
  std::vector<std::pair<int, int>> images;
  for (const IconImage& image : IconGroupImages(nullptr, name)) images.emplace_back(image.side, image.bitCount);
  return images;
}

std::string Narrow(const wchar_t* name) {
  std::string narrow;
  for (; *name != L'\0'; ++name) narrow += static_cast<char>(*name);
  return narrow;
}

// Each icon of a list holds an image with 32-bit colour (alpha) at every
// side a DPI may ask for; the application icon also at the task bar's.
TEST(ImageLists, EveryIconResourceIsThere) {
  const wchar_t* const listIcons[] = {
      L"_ICO_SAVE", L"_ICO_UNDO", L"_ICO_REDO", L"_ICO_COPY", L"_ICO_PASTE", L"_ICO_DELETE", L"_ICO_ADD",
      L"_ICO_ADDVALUE", L"_ICO_EDIT", L"_ICO_EDITASPATH", L"_ICO_EDITASFILE", L"_ICO_CHANGETYPE", L"_ICO_MOVEUP",
      L"_ICO_MOVEDOWN", L"_ICO_OPTIONS", L"_ICO_SHOWINFORMATION", L"_ICO_CHECKUPDATES", L"_ICO_ABOUT",
      L"_ICO_SHOWREADONLY", L"_ICO_SHIELD", L"_ICO_TREE_STRING", L"_ICO_TREE_EXPANDSTRING", L"_ICO_TREE_READONLY",
      L"_ICO_TREE_ERROR", L"_ICO_TREE_EXCLUDED", L"_ICO_STATUS_MODIFIED", L"_ICO_STATUS_CDMODE",
      L"_ICO_STATUS_USBMODE", L"_ICO_STATUS_SAVING", L"_ICO_STATUS_NOWRITEACCESS", L"_ICO_STATUS_UPDATECHECK",
      L"_ICO_STATUS_UPTODATE", L"_ICO_STATUS_UPDATEFAILED", L"_ICO_HDR_COLLAPSE", L"_ICO_HDR_EXPAND",
      L"_ICO_HDR_SYSTEM", L"_ICO_HDR_USER", L"_ICO_TAB_INSPECTOR", L"_ICO_TAB_LEGEND"};
  const std::vector<std::pair<int, int>> sides = {{16, 32}, {20, 32}, {24, 32}, {32, 32}};
  for (const wchar_t* name : listIcons) {
    EXPECT_EQ(GroupImages(name), sides) << Narrow(name);
    const UniqueIcon icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, 16, 16, 0)));
    EXPECT_TRUE(icon) << Narrow(name);
  }
  const std::vector<std::pair<int, int>> application = {{16, 32}, {20, 32}, {24, 32}, {32, 32}, {48, 32}};
  EXPECT_EQ(GroupImages(L"MAINICON"), application);
}

// How many of an icon's pixels let what lies below show through: more than
// half transparent (the larger sides are smoothed at their edges).
int TransparentPixels(const wchar_t* name, int size) {
  const UniqueIcon icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, 0)));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon.get(), &info)) return -1;
  const UniqueBitmap color(info.hbmColor);
  const UniqueBitmap mask(info.hbmMask);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = size;
  format.bmiHeader.biHeight = -size;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, color.get(), 0, size, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != size) return -1;
  int transparent = 0;
  for (const std::uint32_t pixel : pixels) transparent += (pixel >> 24) < 128 ? 1 : 0;
  return transparent;
}

// The marks are painted over a variable's own image, so most of each must
// let that image show through.
TEST(ImageLists, TreeMarksLeaveTheVariableVisible) {
  for (const int side : {16, 20, 24, 32}) {
    for (const wchar_t* mark : {L"_ICO_TREE_ERROR", L"_ICO_TREE_EXCLUDED"}) {
      EXPECT_GE(TransparentPixels(mark, side), 3 * side * side / 4) << side;
    }
  }
  const int tag = TransparentPixels(L"_ICO_TREE_STRING", 16);
  EXPECT_GE(tag, 0);
  EXPECT_LT(tag, 3 * 16 * 16 / 4);
}

// An image of a list as drawn: its colour and its mask, pixel by pixel.
std::vector<std::uint32_t> Drawn(HIMAGELIST list, int index, UINT style) {
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(list, &width, &height);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  const UniqueBitmap target(CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (target && bits != nullptr) {
    const HGDIOBJ old = SelectObject(dc, target.get());
    // A background no picture uses, so what the mask lets through shows.
    std::memset(bits, 0x5a, pixels.size() * 4);
    ImageList_Draw(list, index, dc, 0, 0, style);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * 4);
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  return pixels;
}

// The lists are filled in one go; each image draws as the icon it comes
// from does when added on its own, plain, masked and blended.
TEST(ImageLists, ImagesAddedTogetherDrawAsTheIconsAddedOneByOne) {
  const wchar_t* const names[] = {L"_ICO_SAVE", L"_ICO_TREE_ERROR", L"_ICO_TREE_STRING", L"_ICO_HDR_USER",
                                  L"_ICO_SHIELD"};
  for (const int size : {16, 24}) {
    const ImageList together = LoadIconList(names, size);
    ImageList alone(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 5, 0));
    for (const wchar_t* name : names) {
      const UniqueIcon icon(
          static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
      ImageList_ReplaceIcon(alone.get(), -1, icon.get());
    }
    ASSERT_EQ(together.Count(), alone.Count());
    for (int i = 0; i < together.Count(); ++i) {
      for (const UINT style : {UINT{ILD_NORMAL}, UINT{ILD_TRANSPARENT}, UINT{ILD_MASK}, UINT{ILD_BLEND50}}) {
        EXPECT_EQ(Drawn(together.get(), i, style), Drawn(alone.get(), i, style))
            << Narrow(names[i]) << " at " << size << ", style " << style;
      }
    }
  }
}

}  // namespace
}  // namespace zelkora::ui
