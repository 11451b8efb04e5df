#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Elevation.h"
#include "platform/WideText.h"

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

TEST(Elevation, TheStartIsReported) {
  // A program that ends at once by itself.
  std::wstring system(MAX_PATH, L'\0');
  system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
  ASSERT_FALSE(system.empty());
  EXPECT_TRUE(RunElevated(ToUtf16(system + L"\\hostname.exe"), nullptr));
  EXPECT_FALSE(RunElevated(u"C:\\no such folder\\zelkora.exe", nullptr));
  EXPECT_FALSE(RunElevated(u"", nullptr));
}

}  // namespace
}  // namespace zelkora::platform
