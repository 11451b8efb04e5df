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

}  // namespace
}  // namespace zelkora
