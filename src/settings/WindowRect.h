#pragma once
// The main window's rectangle as the options keep it: left, top, width and
// height, where any -1 means that none is stored.
#include <cstdint>
#include <optional>

namespace zelkora {

struct WindowRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The stored rectangle by its edges; nullopt when none is stored, and when a
// hand-edited store holds an empty rectangle or one whose far edges lie
// beyond the coordinate range: the window then keeps its centred place.
std::optional<WindowRect> StoredWindowRect(std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height);

}  // namespace zelkora
