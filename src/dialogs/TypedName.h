#pragma once
// A name typed into a dialog, as the program takes it: without the blanks
// around it, which the user cannot see and no variable name needs.
#include <string_view>

namespace zelkora {

// Blanks and control characters at either end removed.
std::u16string_view TrimmedName(std::u16string_view name);

}  // namespace zelkora
