// The stored rectangle comes from a file or registry value a user may have
// edited by hand: only a usable one may move the window.
#include "settings/WindowRect.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelkora {
namespace {

TEST(StoredWindowRect, TakesOnlyAUsableRectangle) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::int32_t left, top, width, height;
    std::optional<WindowRect> expected;
  };
  const Case cases[] = {
      {"as saved", 100, 50, 640, 480, WindowRect{100, 50, 740, 530}},
      {"on a monitor left of the main one", -1600, 10, 800, 600, WindowRect{-1600, 10, -800, 610}},
      {"nothing stored", -1, -1, -1, -1, std::nullopt},
      {"left missing", -1, 50, 640, 480, std::nullopt},
      {"top missing", 100, -1, 640, 480, std::nullopt},
      {"no width", 100, 50, 0, 480, std::nullopt},
      {"negative height", 100, 50, 640, -5, std::nullopt},
      {"right edge beyond the range", kMax - 10, 0, 11, 480, std::nullopt},
      {"bottom edge beyond the range", 0, kMax - 10, 640, 11, std::nullopt},
      {"right edge at the range's end", kMax - 10, 0, 10, 480, WindowRect{kMax - 10, 0, kMax, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<WindowRect> got = StoredWindowRect(c.left, c.top, c.width, c.height);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->left, c.expected->left);
    EXPECT_EQ(got->top, c.expected->top);
    EXPECT_EQ(got->right, c.expected->right);
    EXPECT_EQ(got->bottom, c.expected->bottom);
  }
}

}  // namespace
}  // namespace zelkora
