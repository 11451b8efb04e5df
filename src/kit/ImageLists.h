#pragma once
// The window's image lists, filled from the icon resources of the program
// file. An image's position in its list is its number, so each list loads its
// resources in a fixed order. An icon that cannot be loaded is skipped: the
// images after it move up by one.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <functional>
#include <span>
#include <vector>

namespace zelkora::kit {

// Owns an HIMAGELIST and destroys it when it goes. Move-only. Keep the owner
// alive as long as the controls that show the list; give a ListView
// LVS_SHAREIMAGELISTS, or it destroys the lists it is given by itself.
class ImageList {
 public:
  ImageList() = default;
  explicit ImageList(HIMAGELIST list) noexcept : list_(list) {}
  ImageList(ImageList&& other) noexcept;
  ImageList& operator=(ImageList&& other) noexcept;
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ~ImageList();

  HIMAGELIST get() const noexcept { return list_; }
  explicit operator bool() const noexcept { return list_ != nullptr; }
  int Count() const noexcept;

 private:
  HIMAGELIST list_ = nullptr;
};

// One picture of an icon group resource.
struct IconImage {
  int side;      // 256 where the resource says 0
  int bitCount;
  WORD id;       // of its RT_ICON resource
};
// The pictures of the icon group `name` in `module`; none when it is
// missing, and only those whole when it is cut short.
std::vector<IconImage> IconGroupImages(HMODULE module, const wchar_t* name);

// The side of the images at `dpi`, one the icons are drawn at: 16 pixels at
// 96 DPI, 20 at 120, 24 at 144, 32 at 192 and above; in between, the
// smaller.
int IconSize(UINT dpi);

// A 32-bit list of `size` x `size` images holding the icon resources `names`
// of this program file in order, each loaded at `size`. Throws
// std::runtime_error when the list cannot be made.
[[nodiscard]] ImageList LoadIconList(std::span<const wchar_t* const> names, int size);

// The lists of the main window. Toolbar: the command images 0 to 19, Save to
// Restart as administrator. Tree: string, expandable string, read-only
// variable, error mark, exclusion mark (the marks are drawn over a variable's
// image). Status bar: modified, CD mode, USB mode, saving, no write access,
// checking for updates, up to date, update check failed. Header (panel
// title bars): Collapse All, Expand All, system panel, user panel, Restart as
// administrator (the shield). Tabs:
// Inspector, Legend. Exclusion grid: check mark, variable tag.
[[nodiscard]] ImageList LoadToolbarIcons(int size);
[[nodiscard]] ImageList LoadTreeIcons(int size);
[[nodiscard]] ImageList LoadStatusBarIcons(int size);
[[nodiscard]] ImageList LoadHeaderIcons(int size);
[[nodiscard]] ImageList LoadTabIcons(int size);
[[nodiscard]] ImageList LoadExclusionGridIcons(int size);

// Appends a picture that `draw` paints on a transparent square of the list's
// size; returns its index, or -1 when it cannot be made.
int AppendDrawnImage(HIMAGELIST images, const std::function<void(HDC dc, int width, int height)>& draw);

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
