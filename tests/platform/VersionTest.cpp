#include "platform/Version.h"

#include <gtest/gtest.h>

namespace zelkora::platform {
namespace {

// The test binary carries no version resource: all zeros, and no crash.
TEST(ProgramVersion, MissingResourceReadsAsZeros) {
  const ProgramVersionNumbers version = ProgramVersion();
  EXPECT_EQ(version.major, 0);
  EXPECT_EQ(version.build, 0);
}

}  // namespace
}  // namespace zelkora::platform
