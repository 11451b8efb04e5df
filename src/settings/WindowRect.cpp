/*
 * Turns a stored left, top, width and height into edges, and refuses a rectangle that is not
 * stored, is empty, or overflows.
 */
#include "settings/WindowRect.h"

#include <limits>

namespace zelkora {

std::optional<WindowRect> StoredWindowRect(std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height) {
  // Only -1 marks "not stored", so a left of -8 is accepted.
  if (left == -1 || top == -1 || width <= 0 || height <= 0) return std::nullopt;
  const std::int64_t right = std::int64_t{left} + width;
  const std::int64_t bottom = std::int64_t{top} + height;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  // For example, left 2147483000 with width 1000 gives right 2147484000, past the limit, so the
  // result is nullopt.
  if (right > kLargest || bottom > kLargest) return std::nullopt;
  return WindowRect{left, top, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

}  // namespace zelkora
