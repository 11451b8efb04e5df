#include "update/UpdateOutcome.h"

#include <gtest/gtest.h>

#include <string>

namespace zelkora {
namespace {

using V = UpdateVerdict;
using W = UpdateDialog;
using I = UpdateStatusImage;

TEST(UpdateOutcome, WhatEachOutcomeShows) {
  struct Case {
    const char* what;
    bool onDemand;
    V verdict;
    I image;
    std::u16string status;
    W dialog;
  };
  const std::u16string latest = u"You have the latest version of Zelkora!";
  const std::u16string failed = u"Can't retrieve version info";
  const Case cases[] = {
      {"latest, asked for: told in a window too", true, V::Latest, I::Latest, latest, W::Message},
      {"latest, automatic: the status bar alone", false, V::Latest, I::Latest, latest, W::None},
      {"offer, asked for", true, V::Offer, I::None, u"", W::Offer},
      {"offer, automatic: offered all the same", false, V::Offer, I::None, u"", W::Offer},
      {"failed, asked for", true, V::Failed, I::Failed, failed, W::Message},
      {"failed, automatic: silent but for the status bar", false, V::Failed, I::Failed, failed, W::None},
  };
  for (const Case& c : cases) {
    UpdateOutcomes outcomes;
    const UpdateShowing checking = outcomes.Start(c.onDemand);
    EXPECT_EQ(checking.image, I::Checking) << c.what;
    EXPECT_EQ(std::u16string(checking.status), u"Checking for updates...") << c.what;
    EXPECT_EQ(checking.dialog, W::None) << c.what;
    const UpdateShowing shown = outcomes.Of(c.verdict);
    EXPECT_EQ(shown.image, c.image) << c.what;
    EXPECT_EQ(std::u16string(shown.status), c.status) << c.what;
    EXPECT_EQ(shown.dialog, c.dialog) << c.what;
    if (c.dialog == W::Message) {
      EXPECT_EQ(std::u16string(shown.message), c.status) << c.what;
    }
  }
}

TEST(UpdateOutcome, OneCheckShowsItsErrorWindowOnce) {
  UpdateOutcomes outcomes;
  outcomes.Start(true);
  EXPECT_EQ(outcomes.Of(V::Failed).dialog, W::Message);
  const UpdateShowing again = outcomes.Of(V::Failed);
  EXPECT_EQ(again.dialog, W::None);
  EXPECT_EQ(again.image, I::Failed);  // the status bar still tells
  outcomes.Start(true);
  EXPECT_EQ(outcomes.Of(V::Failed).dialog, W::Message);
  // An automatic check after one on demand is silent again.
  outcomes.Start(false);
  EXPECT_EQ(outcomes.Of(V::Failed).dialog, W::None);
}

}  // namespace
}  // namespace zelkora
