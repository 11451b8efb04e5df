#pragma once
// The texts of the About window that follow from the program.
#include <cstdint>
#include <string>
#include <vector>

namespace zelkora {

// "Version 1.2 build 45 x64": the release number is not shown.
std::u16string AboutVersionLine(std::uint16_t major, std::uint16_t minor, std::uint16_t build);

// The acknowledgements that scroll by; the icon set's authors are named as
// its licence asks.
std::vector<std::u16string> AboutCredits();

}  // namespace zelkora
