#pragma once
// The skins: a named palette for each custom-drawn part of the windows. The
// skin "Default" has no colours of its own and follows the system's, high
// contrast included; the views ask SkinColour (kit/SkinColours.h) rather
// than reading a palette, so that rule holds everywhere.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// 0x00BBGGRR, the system's colour layout.
using SkinRgb = std::uint32_t;

enum class SkinPart : std::uint8_t {
  Window,         // main window and dialog background
  CaptionBack,    // panel title bars
  CaptionText,
  TreeBack,
  TreeText,
  SelectionBack,  // selected tree rows
  SelectionText,
  ToolbarBack,    // the rebar behind the toolbars
  StatusBack,
  StatusText,
  WindowText,     // labels on the window and dialog background
};
constexpr std::size_t kSkinPartCount = 11;

struct SkinPalette {
  std::u16string_view name;
  // Empty for "Default": the system colours.
  std::optional<std::array<SkinRgb, kSkinPartCount>> colours;
};

// The registered skins, "Default" first, the others in registration order.
const std::vector<SkinPalette>& Skins();

// The skin list's entries: sorted without regard to case, "Default" first.
std::vector<std::u16string> SkinListNames();

// The skin named `name` (letter case ignored), nullptr when there is none.
const SkinPalette* FindSkin(std::u16string_view name);

// The skin in force; "Default" until another is switched to.
const SkinPalette& ActiveSkin();
// Switches to the skin `name`; an unknown name changes nothing. True when it
// was found.
bool SwitchSkin(std::u16string_view name);

}  // namespace zelkora
