#include "ui/ImageLists.h"

#include <stdexcept>
#include <utility>

#include "ui/Dpi.h"
#include "ui/GdiObjects.h"

namespace zelkora::ui {
namespace {

// The names are those of src/resources/icons.rc.
constexpr const wchar_t* kToolbarIcons[] = {
    L"_ICO_SAVE",         L"_ICO_UNDO",       L"_ICO_REDO",         L"_ICO_COPY",
    L"_ICO_PASTE",        L"_ICO_DELETE",     L"_ICO_ADD",          L"_ICO_ADDVALUE",
    L"_ICO_EDIT",         L"_ICO_EDITASPATH", L"_ICO_EDITASFILE",   L"_ICO_CHANGETYPE",
    L"_ICO_MOVEUP",       L"_ICO_MOVEDOWN",   L"_ICO_OPTIONS",      L"_ICO_SHOWINFORMATION",
    L"_ICO_CHECKUPDATES", L"_ICO_ABOUT",      L"_ICO_SHOWREADONLY", L"_ICO_SHIELD",
};
constexpr const wchar_t* kTreeIcons[] = {
    L"_ICO_TREE_STRING", L"_ICO_TREE_EXPANDSTRING", L"_ICO_TREE_READONLY", L"_ICO_TREE_ERROR", L"_ICO_TREE_EXCLUDED",
};
constexpr const wchar_t* kStatusBarIcons[] = {
    L"_ICO_STATUS_MODIFIED",      L"_ICO_STATUS_CDMODE",      L"_ICO_STATUS_USBMODE",  L"_ICO_STATUS_SAVING",
    L"_ICO_STATUS_NOWRITEACCESS", L"_ICO_STATUS_UPDATECHECK", L"_ICO_STATUS_UPTODATE", L"_ICO_STATUS_UPDATEFAILED",
};
constexpr const wchar_t* kHeaderIcons[] = {L"_ICO_HDR_COLLAPSE", L"_ICO_HDR_EXPAND", L"_ICO_HDR_SYSTEM",
                                           L"_ICO_HDR_USER", L"_ICO_SHIELD"};
constexpr const wchar_t* kTabIcons[] = {L"_ICO_TAB_INSPECTOR", L"_ICO_TAB_LEGEND"};
constexpr const wchar_t* kExclusionGridIcons[] = {L"_ICO_GRID_CHECK", L"_ICO_GRID_TAG"};

constexpr int kDesignIconSize = 16;
// The sides every icon resource holds (scripts/make-icons.sh).
constexpr int kShippedIconSizes[] = {16, 20, 24, 32};

}  // namespace

ImageList::ImageList(ImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}

ImageList& ImageList::operator=(ImageList&& other) noexcept {
  if (this != &other) {
    if (list_ != nullptr) ImageList_Destroy(list_);
    list_ = std::exchange(other.list_, nullptr);
  }
  return *this;
}

ImageList::~ImageList() {
  if (list_ != nullptr) ImageList_Destroy(list_);
}

int ImageList::Count() const noexcept { return list_ != nullptr ? ImageList_GetImageCount(list_) : 0; }

int IconSize(UINT dpi) {
  // The largest drawn side that the DPI's scale reaches: a picture made for
  // its size, never one stretched from another.
  const int wanted = Scale(kDesignIconSize, dpi);
  int size = kShippedIconSizes[0];
  for (const int shipped : kShippedIconSizes) {
    if (shipped <= wanted) size = shipped;
  }
  return size;
}

ImageList LoadIconList(std::span<const wchar_t* const> names, int size) {
  ImageList list(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(names.size()), 0));
  if (!list) throw std::runtime_error("Cannot create an image list");
  const HINSTANCE module = GetModuleHandleW(nullptr);
  for (const wchar_t* name : names) {
    const UniqueIcon icon(static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    // A failed add leaves the list as it was: the icon is skipped like one that did not load.
    if (icon) ImageList_ReplaceIcon(list.get(), -1, icon.get());
  }
  return list;
}

ImageList LoadToolbarIcons(int size) { return LoadIconList(kToolbarIcons, size); }
ImageList LoadTreeIcons(int size) { return LoadIconList(kTreeIcons, size); }
ImageList LoadStatusBarIcons(int size) { return LoadIconList(kStatusBarIcons, size); }
ImageList LoadHeaderIcons(int size) { return LoadIconList(kHeaderIcons, size); }
ImageList LoadTabIcons(int size) { return LoadIconList(kTabIcons, size); }
ImageList LoadExclusionGridIcons(int size) { return LoadIconList(kExclusionGridIcons, size); }

int AppendDrawnImage(HIMAGELIST images, const std::function<void(HDC, int, int)>& draw) {
  int width = 0;
  int height = 0;
  if (images == nullptr || !ImageList_GetIconSize(images, &width, &height)) return -1;
  // Painted over a colour no picture uses, which the mask then drops.
  constexpr COLORREF kMaskColour = RGB(255, 0, 255);
  HDC screen = GetDC(nullptr);
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen, width, height));
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!bitmap || dc == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return -1;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get());
  UniqueBrush background(CreateSolidBrush(kMaskColour));
  RECT all{0, 0, width, height};
  FillRect(dc, &all, background.get());
  draw(dc, width, height);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return ImageList_AddMasked(images, bitmap.get(), kMaskColour);
}

}  // namespace zelkora::ui
