#include "editor/PanelLayout.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

TEST(PanelLayout, SystemPanelKeepsItsShareOfTheWidth) {
  struct Case {
    int client;
    double proportion;
    int expectedSystem;
  };
  const Case cases[] = {
      {631, 0.5, 313},        // 626 / 2
      {605, 0.5, 300},        // 300 exactly
      {606, 0.5, 300},        // 300.5 rounds to even
      {608, 0.5, 302},        // 301.5 rounds to even
      {905, 1.0 / 3.0, 300},  // a third after a resize
      {3, 0.5, 0},            // narrower than the splitter
  };
  for (const Case& c : cases) {
    const PanelColumns columns = ArrangePanelColumns(c.client, 5, c.proportion);
    EXPECT_EQ(columns.systemWidth, c.expectedSystem) << c.client;
    EXPECT_EQ(columns.splitterLeft, columns.systemWidth);
    EXPECT_EQ(columns.userLeft, columns.systemWidth + 5);
    EXPECT_EQ(columns.systemWidth + 5 + columns.userWidth, std::max(c.client, columns.systemWidth + 5));
  }
}

TEST(PanelLayout, ProportionRoundTrips) {
  const double proportion = ProportionOf(200, 605, 5);
  EXPECT_EQ(ArrangePanelColumns(605, 5, proportion).systemWidth, 200);
  EXPECT_EQ(ArrangePanelColumns(1205, 5, proportion).systemWidth, 400);
}

TEST(PanelLayout, InformationPanelTakesItsStoredHeightWithinBounds) {
  struct Case {
    int stored;
    int available;
    int expected;
  };
  // Designed 163, at least 80 for the panel and for the trees.
  const Case cases[] = {
      {-1, 500, 163},          // nothing stored
      {0, 500, 163},           // broken values fall back
      {-300, 500, 163},
      {240, 500, 240},         // what the user dragged to
      {40, 500, 80},           // too small to show a row
      {470, 500, 420},         // would leave no room for the trees
      {2147483647, 500, 420},  // hand-edited beyond reason
      {240, 120, 80},          // a window too low for both: the panel keeps its minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InformationPanelHeight(c.stored, 163, 80, c.available), c.expected) << c.stored << ", " << c.available;
  }
}

}  // namespace
}  // namespace zelkora
