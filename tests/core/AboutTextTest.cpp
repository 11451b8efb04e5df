#include "dialogs/AboutText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/Credits.h"

namespace zelkora {
namespace {

TEST(AboutText, VersionLineLeavesOutTheRelease) {
  EXPECT_EQ(AboutVersionLine(1, 2, 45), u"Version 1.2 build 45 x64");
  EXPECT_EQ(AboutVersionLine(10, 0, 0), u"Version 10.0 build 0 x64");
}

TEST(AboutText, CreditsNameTheIconSetAsItsLicenceAsks) {
  const std::vector<std::u16string> credits = AboutCredits();
  EXPECT_NE(std::find(credits.begin(), credits.end(), ui::kIconSetCredit), credits.end());
}

}  // namespace
}  // namespace zelkora
