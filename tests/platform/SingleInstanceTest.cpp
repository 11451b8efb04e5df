#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include "platform/Elevation.h"

namespace zelkora::platform {
namespace {

TEST(SingleInstance, AStartAtTheSameLevelRunsBesideTheFirst) {
  const InstanceMutex first;
  ASSERT_TRUE(first.Obtained());
  // The mutex exists now: a second start opens it and goes on.
  const InstanceMutex second;
  EXPECT_TRUE(second.Obtained());
}

TEST(SingleInstance, EveryProcessGetsTheSameActivationMessage) {
  const UINT message = ActivationMessage();
  EXPECT_GE(message, 0xC000u) << "a registered message";
  EXPECT_EQ(RegisterWindowMessageW(L"Zelkora: Activate Window"), message);
}

TEST(Elevation, AFileThatCannotStartIsReported) {
  EXPECT_FALSE(RunElevated(u"C:\\no such folder\\zelkora.exe", nullptr));
  EXPECT_FALSE(RunElevated(u"", nullptr));
}

}  // namespace
}  // namespace zelkora::platform
