#include "system/WriteAccess.h"

#include <gtest/gtest.h>

#include "doubles/MemoryRegistry.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kSessionManager = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::u16string_view kProbeValue = u"check_for_admin_access";

TEST(WriteAccess, ProbeAnswersAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    bool denyKey;
    std::size_t failingWrite;  // 0: none; 1: the probe's write; 2: its delete
    bool access;
  };
  const Case cases[] = {
      {"full access", false, 0, true},
      {"key refused", true, 0, false},
      {"write refused", false, 1, false},
      {"delete refused once", false, 2, false},
  };
  for (const Case& c : cases) {
    MemoryRegistry registry;
    registry.SetText(RegRoot::LocalMachine, kSessionManager, u"PendingFileRenameOperations", u"x");
    if (c.denyKey) registry.DenyOpen(RegRoot::LocalMachine, kSessionManager, RegAccess::Full);
    if (c.failingWrite != 0) registry.FailWriteNumber(c.failingWrite);
    EXPECT_EQ(ProbeSystemWriteAccess(registry), c.access) << c.what;
    EXPECT_FALSE(registry.GetRaw(RegRoot::LocalMachine, kSessionManager, kProbeValue)) << c.what;
    EXPECT_EQ(registry.GetValueNames(RegRoot::LocalMachine, kSessionManager).size(), 1u) << c.what;
  }
}

TEST(WriteAccess, TheFirstAnswerHoldsForTheRun) {
  MemoryRegistry registry;
  WriteAccessCheck check(registry);
  EXPECT_TRUE(check.HasWriteAccess());
  registry.DenyOpen(RegRoot::LocalMachine, kSessionManager, RegAccess::Full);
  const std::size_t writes = registry.WriteCount();
  EXPECT_TRUE(check.HasWriteAccess());
  EXPECT_EQ(registry.WriteCount(), writes) << "probed once";
}

}  // namespace
}  // namespace zelkora
