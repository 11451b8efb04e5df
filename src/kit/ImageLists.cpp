#include "kit/ImageLists.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/Dpi.h"
#include "kit/GdiObjects.h"

namespace zelkora::kit {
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

#pragma pack(push, 2)
struct GroupIconHeader {
  std::uint16_t reserved;
  std::uint16_t type;
  std::uint16_t count;
};
struct GroupIconEntry {
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t colourCount;
  std::uint8_t reserved;
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::uint32_t bytes;
  std::uint16_t id;
};
#pragma pack(pop)

std::span<const std::uint8_t> ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  const HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return data == nullptr ? std::span<const std::uint8_t>() : std::span(data, SizeofResource(module, found));
}

// Side by side, top-down: the pixels of icons and their masks, as an image
// list takes them in one go.
class IconStrip {
 public:
  explicit IconStrip(int size) : size_(size) {}

  // Appends the icon `name` when it holds a 32-bit picture of exactly the
  // strip's size; false (and nothing appended) otherwise.
  bool Append(HMODULE module, const wchar_t* name) {
    for (const IconImage& image : IconGroupImages(module, name)) {
      if (image.side != size_ || image.bitCount != 32) continue;
      return AppendImage(ResourceBytes(module, MAKEINTRESOURCEW(image.id), RT_ICON));
    }
    return false;
  }

  // Adds what was appended to `list`, and starts afresh.
  void AddTo(HIMAGELIST list) {
    if (icons_.empty()) return;
    const auto side = static_cast<std::size_t>(size_);
    const int width = size_ * static_cast<int>(icons_.size());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -size_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // One bit a pixel, rows of whole 16-bit words: as CreateBitmap expects them.
    UniqueBitmap mask(CreateBitmap(width, size_, 1, 1, nullptr));
    if (colour && bits != nullptr && mask) {
      auto* pixels = static_cast<std::uint8_t*>(bits);
      const std::size_t maskStride = static_cast<std::size_t>((width + 15) / 16) * 2;
      std::vector<std::uint8_t> maskBits(maskStride * side, 0);
      for (std::size_t icon = 0; icon < icons_.size(); ++icon) {
        const Icon& picture = icons_[icon];
        for (std::size_t y = 0; y < side; ++y) {
          // Icons are stored bottom-up; the strip runs top-down.
          const std::size_t row = side - 1 - y;
          std::memcpy(pixels + (y * static_cast<std::size_t>(width) + icon * side) * 4,
                      picture.pixels + row * side * 4, side * 4);
          for (std::size_t x = 0; x < side; ++x) {
            if ((picture.andMask[row * picture.maskStride + x / 8] & (0x80 >> (x % 8))) == 0) continue;
            const std::size_t at = icon * side + x;
            maskBits[y * maskStride + at / 8] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
          }
        }
      }
      SetBitmapBits(mask.get(), static_cast<DWORD>(maskBits.size()), maskBits.data());
      ImageList_Add(list, colour.get(), mask.get());
    }
    icons_.clear();
  }

 private:
  // An icon image in the program file: its pixels and AND mask, bottom-up.
  struct Icon {
    const std::uint8_t* pixels;
    const std::uint8_t* andMask;
    std::size_t maskStride;  // whole 32-bit words
  };

  // An icon image: a bitmap header, its pixels, then its AND mask.
  bool AppendImage(std::span<const std::uint8_t> image) {
    BITMAPINFOHEADER header;
    if (image.size() < sizeof(header)) return false;
    std::memcpy(&header, image.data(), sizeof(header));
    const auto side = static_cast<std::size_t>(size_);
    const std::size_t pixelBytes = side * side * 4;
    const std::size_t maskStride = (side + 31) / 32 * 4;
    if (header.biSize != sizeof(header) || header.biWidth != size_ || header.biHeight != 2 * size_ ||
        header.biBitCount != 32 || header.biCompression != BI_RGB ||
        image.size() < header.biSize + pixelBytes + maskStride * side) {
      return false;
    }
    // Resources stay mapped as long as the program runs.
    const std::uint8_t* pixels = image.data() + header.biSize;
    icons_.push_back({pixels, pixels + pixelBytes, maskStride});
    return true;
  }

  int size_;
  std::vector<Icon> icons_;
};

}  // namespace

std::vector<IconImage> IconGroupImages(HMODULE module, const wchar_t* name) {
  std::vector<IconImage> images;
  const std::span<const std::uint8_t> group = ResourceBytes(module, name, RT_GROUP_ICON);
  if (group.size() < sizeof(GroupIconHeader)) return images;
  GroupIconHeader header;
  std::memcpy(&header, group.data(), sizeof(header));
  for (std::size_t i = 0; i < header.count; ++i) {
    const std::size_t at = sizeof(header) + i * sizeof(GroupIconEntry);
    if (at + sizeof(GroupIconEntry) > group.size()) break;
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + at, sizeof(entry));
    images.push_back({entry.width == 0 ? 256 : entry.width, entry.bitCount, entry.id});
  }
  return images;
}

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
  // Pictures stored at the size asked for go in together, which is many
  // times quicker than one icon at a time; others are scaled by the system.
  IconStrip strip(size);
  for (const wchar_t* name : names) {
    if (strip.Append(module, name)) continue;
    strip.AddTo(list.get());
    const UniqueIcon icon(static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    // A failed add leaves the list as it was: the icon is skipped like one that did not load.
    if (icon) ImageList_ReplaceIcon(list.get(), -1, icon.get());
  }
  strip.AddTo(list.get());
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

}  // namespace zelkora::kit
