#include "model/BackgroundProbes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "doubles/GatedFileSystem.h"

namespace zelkora {
namespace {

using namespace std::chrono_literals;
using testing::GatedFileSystem;

// Ticks until `done` holds; false when it still does not after a while.
template <typename Done>
bool TickUntil(TBackgroundProbes& probes, Done done) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < limit) {
    probes.BeginTick();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

bool Settle(TBackgroundProbes& probes) {
  return TickUntil(probes, [&] { return !probes.Busy(); });
}

TEST(BackgroundProbes, AnswersComeLaterAndOnlyAChangeMovesTheGeneration) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  std::chrono::steady_clock::time_point now{};
  TBackgroundProbes probes(fileSystem, [&now] { return now; });
  std::atomic<int> notified = 0;
  probes.SetNotify([&] { ++notified; });

  EXPECT_EQ(probes.Missing(u"C:\\here"), std::nullopt);
  EXPECT_EQ(probes.Missing(u"C:\\gone"), std::nullopt);
  EXPECT_EQ(probes.Directory(u"c:\\HERE"), std::nullopt) << "asked once in any spelling";
  const std::uint64_t asked = probes.Generation();
  ASSERT_TRUE(Settle(probes));
  EXPECT_GE(notified.load(), 1);
  EXPECT_NE(probes.Generation(), asked);
  EXPECT_EQ(probes.Missing(u"C:\\here"), false);
  EXPECT_EQ(probes.Directory(u"C:\\here"), true);
  EXPECT_EQ(probes.Missing(u"C:\\gone"), true);
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 1);

  // Aged answers are probed again; the same answers change nothing.
  std::uint64_t answered = probes.Generation();
  now += TBackgroundProbes::kLife;
  probes.BeginTick();
  EXPECT_EQ(probes.Missing(u"C:\\gone"), true) << "the old answer stands meanwhile";
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 2);
  EXPECT_EQ(probes.Generation(), answered);

  // Made and removed outside: seen at the next round.
  fileSystem.AddDirectory(u"C:\\gone");
  fileSystem.RemoveDirectory(u"C:\\here");
  now += TBackgroundProbes::kLife;
  ASSERT_TRUE(Settle(probes));
  EXPECT_NE(probes.Generation(), answered);
  EXPECT_EQ(probes.Missing(u"C:\\gone"), false);

  // Only C:\gone is asked about under the new answers: C:\here is
  // forgotten, not probed again.
  answered = probes.Generation();
  now += TBackgroundProbes::kLife;
  ASSERT_TRUE(Settle(probes));
  // A missing path takes a directory test and a search, a directory one test.
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 1 + 1 + 2);
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\gone"), 2 + 2 + 1 + 1);
  EXPECT_EQ(probes.Generation(), answered);
}

TEST(BackgroundProbes, AStuckDriveDelaysOnlyItsOwnPathsAndNothingWaitsForIt) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  fileSystem.AddDirectory(u"S:\\tools");
  auto probes = std::make_unique<TBackgroundProbes>(fileSystem);
  EXPECT_EQ(probes->Missing(u"S:\\tools"), std::nullopt);
  ASSERT_TRUE(fileSystem.WaitForStuck(1, 10s));
  EXPECT_EQ(probes->Missing(u"S:\\later"), std::nullopt);
  EXPECT_EQ(probes->Missing(u"C:\\here"), std::nullopt);
  EXPECT_EQ(probes->Missing(u"\\\\server\\share\\x"), std::nullopt);
  ASSERT_TRUE(TickUntil(*probes, [&] { return probes->Missing(u"\\\\server\\share\\x").has_value(); }));
  ASSERT_TRUE(TickUntil(*probes, [&] { return probes->Missing(u"C:\\here").has_value(); }));
  EXPECT_EQ(probes->Missing(u"C:\\here"), false);
  EXPECT_EQ(probes->Missing(u"S:\\tools"), std::nullopt);
  EXPECT_TRUE(probes->Busy());
  EXPECT_EQ(fileSystem.ProbesOf(u"S:\\later"), 0) << "waits behind its own drive";
  // Going away does not wait for the stuck probe; the double waits for it
  // once its gate is open.
  probes.reset();
  EXPECT_EQ(fileSystem.Stuck(), 1);
}

TEST(BackgroundProbes, AFailureToSwitchTheErrorModeReachesTheTickAndThePathIsAskedAgain) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  fileSystem.StarveErrorMode(true);
  TBackgroundProbes probes(fileSystem);
  const std::uint64_t before = probes.Generation();
  EXPECT_EQ(probes.Missing(u"C:\\here"), std::nullopt);
  const auto limit = std::chrono::steady_clock::now() + 10s;
  bool thrown = false;
  while (!thrown && std::chrono::steady_clock::now() < limit) {
    try {
      probes.BeginTick();
      std::this_thread::sleep_for(1ms);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
  }
  ASSERT_TRUE(thrown);
  EXPECT_NE(probes.Generation(), before) << "a pass must ask again";
  EXPECT_FALSE(probes.Busy());

  fileSystem.StarveErrorMode(false);
  EXPECT_EQ(probes.Missing(u"C:\\here"), std::nullopt);
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(probes.Missing(u"C:\\here"), false);
}

}  // namespace
}  // namespace zelkora
