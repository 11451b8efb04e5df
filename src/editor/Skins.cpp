/*
 * Keeps the built-in colour skins in one static table and a single process-wide pointer to the
 * skin in use, which starts at the first entry, "Default", whose palette is nullopt. Lookups by
 * name ignore ASCII case; SwitchSkin moves the pointer only to a table entry, and ActiveSkin reads
 * it. SkinListNames gives the names in display order, apart from the table's order.
 */
#include "editor/Skins.h"

#include <algorithm>

namespace zelkora {
namespace {

// Red goes in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, so Rgb(1, 2, 3) is
// 0x030201.
constexpr SkinRgb Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return SkinRgb{r} | SkinRgb{g} << 8 | SkinRgb{b} << 16; }

using Palette = std::array<SkinRgb, kSkinPartCount>;

// In the order of SkinPart: window, caption back and text, tree back and
// text, selection back and text, toolbar, status back and text, window text.
const std::vector<SkinPalette> kSkins{
    {u"Default", std::nullopt},
    {u"Aluminum", Palette{Rgb(222, 224, 226), Rgb(176, 180, 186), Rgb(20, 22, 26), Rgb(246, 247, 248), Rgb(20, 22, 26),
                          Rgb(120, 132, 148), Rgb(255, 255, 255), Rgb(204, 207, 211), Rgb(196, 199, 204), Rgb(20, 22, 26), Rgb(20, 22, 26)}},
    {u"Athen", Palette{Rgb(236, 233, 216), Rgb(122, 150, 223), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0),
                       Rgb(49, 106, 197), Rgb(255, 255, 255), Rgb(228, 225, 208), Rgb(236, 233, 216), Rgb(0, 0, 0), Rgb(0, 0, 0)}},
    {u"Dream", Palette{Rgb(232, 226, 244), Rgb(150, 128, 196), Rgb(255, 255, 255), Rgb(250, 248, 255), Rgb(40, 30, 64),
                       Rgb(176, 156, 220), Rgb(20, 10, 40), Rgb(218, 210, 236), Rgb(208, 198, 230), Rgb(40, 30, 64), Rgb(40, 30, 64)}},
    {u"Eos", Palette{Rgb(58, 62, 70), Rgb(34, 37, 43), Rgb(226, 230, 236), Rgb(44, 47, 54), Rgb(222, 226, 232),
                     Rgb(62, 110, 170), Rgb(255, 255, 255), Rgb(48, 52, 59), Rgb(34, 37, 43), Rgb(210, 214, 220), Rgb(226, 230, 236)}},
    {u"Human", Palette{Rgb(239, 235, 231), Rgb(214, 120, 50), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(50, 40, 30),
                       Rgb(240, 168, 96), Rgb(40, 24, 8), Rgb(226, 218, 208), Rgb(218, 208, 196), Rgb(50, 40, 30), Rgb(50, 40, 30)}},
    {u"Leopard", Palette{Rgb(232, 232, 232), Rgb(200, 200, 200), Rgb(30, 30, 30), Rgb(255, 255, 255), Rgb(0, 0, 0),
                         Rgb(56, 117, 215), Rgb(255, 255, 255), Rgb(214, 214, 214), Rgb(206, 206, 206), Rgb(30, 30, 30), Rgb(30, 30, 30)}},
    {u"Xito", Palette{Rgb(245, 245, 240), Rgb(90, 150, 90), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(20, 40, 20),
                      Rgb(140, 196, 120), Rgb(10, 30, 10), Rgb(230, 236, 224), Rgb(220, 230, 214), Rgb(20, 40, 20), Rgb(20, 40, 20)}},
    {u"Office XP", Palette{Rgb(246, 245, 244), Rgb(219, 216, 209), Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0),
                           Rgb(182, 189, 210), Rgb(0, 0, 0), Rgb(239, 237, 234), Rgb(212, 208, 200), Rgb(0, 0, 0), Rgb(0, 0, 0)}},
    {u"Office 2003", Palette{Rgb(227, 239, 255), Rgb(89, 135, 214), Rgb(255, 255, 255), Rgb(255, 255, 255),
                             Rgb(0, 0, 0), Rgb(255, 213, 140), Rgb(0, 0, 0), Rgb(196, 218, 250), Rgb(158, 190, 245),
                             Rgb(0, 0, 0), Rgb(0, 0, 0)}},
    {u"Office 2007 Blue", Palette{Rgb(213, 228, 242), Rgb(191, 219, 255), Rgb(21, 66, 139), Rgb(255, 255, 255),
                                  Rgb(0, 0, 0), Rgb(255, 226, 148), Rgb(0, 0, 0), Rgb(191, 219, 255),
                                  Rgb(173, 209, 255), Rgb(21, 66, 139), Rgb(21, 66, 139)}},
    {u"Office 2007 Black", Palette{Rgb(83, 83, 83), Rgb(48, 48, 48), Rgb(255, 255, 255), Rgb(235, 235, 235),
                                   Rgb(0, 0, 0), Rgb(255, 226, 148), Rgb(0, 0, 0), Rgb(70, 70, 70), Rgb(58, 58, 58),
                                   Rgb(255, 255, 255), Rgb(255, 255, 255)}},
    {u"Office 2007 Silver", Palette{Rgb(221, 224, 231), Rgb(208, 212, 221), Rgb(76, 83, 92), Rgb(255, 255, 255),
                                    Rgb(0, 0, 0), Rgb(255, 226, 148), Rgb(0, 0, 0), Rgb(230, 233, 238),
                                    Rgb(200, 205, 214), Rgb(76, 83, 92), Rgb(40, 44, 50)}},
};

// Only a to z are folded, to upper case by subtracting 32 ('e' 0x65 becomes 'E' 0x45); other
// units, non-ASCII letters included, compare unchanged, so '_' (0x5F) sorts after every letter.
char16_t FoldAscii(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; }

// A strict ordering usable by the sort; a name that is a prefix of another sorts before it.
bool LessIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

// Equal when neither sorts before the other, so "office xp" matches "Office XP".
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return !LessIgnoringCase(a, b) && !LessIgnoringCase(b, a);
}

// A function-local static, initialised on first use and returned by reference so SwitchSkin can
// repoint it; it only ever holds addresses of kSkins entries, which live as long as the program.
const SkinPalette*& Active() {
  static const SkinPalette* active = &kSkins.front();
  return active;
}

}  // namespace

const std::vector<SkinPalette>& Skins() { return kSkins; }

// Sorts the names ignoring ASCII case, stably so that names which fold equal keep table order,
// then moves "Default" to the front. From Aluminum, Athen, Default, Dream, and so on, the rotate
// puts Default before Aluminum and shifts those two right by one.
std::vector<std::u16string> SkinListNames() {
  std::vector<std::u16string> names;
  for (const SkinPalette& skin : kSkins) names.emplace_back(skin.name);
  std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
  // The search is case-sensitive; with no entry named exactly "Default", the sorted order would
  // stand.
  const auto fallback = std::find(names.begin(), names.end(), u"Default");
  if (fallback != names.end()) std::rotate(names.begin(), fallback, fallback + 1);
  return names;
}

// A linear scan returns the first entry whose name matches ignoring ASCII case, or nullptr for an
// unknown name.
const SkinPalette* FindSkin(std::u16string_view name) {
  for (const SkinPalette& skin : kSkins) {
    if (SameIgnoringCase(skin.name, name)) return &skin;
  }
  return nullptr;
}

// Never dereferences null, since the pointer starts at a table entry and SwitchSkin only assigns
// entries it found.
const SkinPalette& ActiveSkin() { return *Active(); }

// An unknown name leaves the active skin as it was and returns false.
bool SwitchSkin(std::u16string_view name) {
  const SkinPalette* skin = FindSkin(name);
  if (skin != nullptr) Active() = skin;
  return skin != nullptr;
}

}  // namespace zelkora
