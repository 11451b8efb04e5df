#include "model/BackgroundProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "doubles/GatedFileSystem.h"
#include "base/TextServices.h"

namespace zelkora {
namespace {

using namespace std::chrono_literals;
using testing::GatedFileSystem;

// Ticks until `done` holds; false when it still does not after a while.
template <typename Done>
bool TickUntil(BackgroundProbes& probes, Done done) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < limit) {
    probes.BeginTick();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

bool Settle(BackgroundProbes& probes) {
  return TickUntil(probes, [&] { return !probes.Busy(); });
}

// What a validation pass does after new answers: it asks for each path.
void Pass(BackgroundProbes& probes, const std::vector<std::u16string>& paths) {
  for (const std::u16string& path : paths) EXPECT_TRUE(probes.Missing(path).has_value());
}

// Watches the folders named up front; others are missing, and those on S:
// or a share are refused. Changes are reported when the test says so.
class ScriptedWatch : public IFolderWatch {
 public:
  explicit ScriptedWatch(std::set<std::u16string> folders) : folders_(std::move(folders)) {}

  Outcome Watch(std::u16string_view folder) override {
    const std::lock_guard lock(mutex_);
    asked_.emplace_back(folder);
    if (folder.starts_with(u"S:") || folder.starts_with(u"\\\\")) return Outcome::Refused;
    return folders_.contains(UpperAsciiLetters(folder)) ? Outcome::Watched : Outcome::Missing;
  }
  std::vector<std::u16string> TakeChanged() override {
    const std::lock_guard lock(mutex_);
    return std::exchange(changed_, {});
  }

  void Change(std::u16string_view folder) {
    const std::lock_guard lock(mutex_);
    changed_.emplace_back(folder);
  }
  std::vector<std::u16string> Asked() const {
    const std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::u16string> folders_;
  std::vector<std::u16string> asked_;
  std::vector<std::u16string> changed_;
};

TEST(BackgroundProbes, AnswersComeLaterAndOnlyAChangeMovesTheGeneration) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  std::chrono::steady_clock::time_point now{};
  BackgroundProbes probes(fileSystem, [&now] { return now; });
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
  now += BackgroundProbes::kLife;
  probes.BeginTick();
  EXPECT_EQ(probes.Missing(u"C:\\gone"), true) << "the old answer stands meanwhile";
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 2);
  EXPECT_EQ(probes.Generation(), answered);

  // Made and removed outside: seen at the next round.
  fileSystem.AddDirectory(u"C:\\gone");
  fileSystem.RemoveDirectory(u"C:\\here");
  now += BackgroundProbes::kLife;
  ASSERT_TRUE(Settle(probes));
  EXPECT_NE(probes.Generation(), answered);
  EXPECT_EQ(probes.Missing(u"C:\\gone"), false);

  // Only C:\gone is asked about under the new answers: C:\here is
  // forgotten, not probed again.
  answered = probes.Generation();
  now += BackgroundProbes::kLife;
  ASSERT_TRUE(Settle(probes));
  // A missing path takes a directory test and a search, a directory one test.
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 1 + 1 + 2);
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\gone"), 2 + 2 + 1 + 1);
  EXPECT_EQ(probes.Generation(), answered);
}

TEST(BackgroundProbes, HeldQuestionsWaitUnprobedUntilReleased) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  BackgroundProbes probes(fileSystem);
  probes.Hold();
  EXPECT_EQ(probes.Missing(u"C:\\here"), std::nullopt);
  EXPECT_EQ(probes.Missing(u"D:\\gone"), std::nullopt);
  std::this_thread::sleep_for(20ms);
  probes.BeginTick();
  EXPECT_TRUE(probes.Busy());
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\here"), 0);

  // Every drive's questions start at once when released.
  probes.Release();
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(probes.Missing(u"C:\\here"), false);
  EXPECT_EQ(probes.Missing(u"D:\\gone"), true);
}

TEST(BackgroundProbes, AWatchedAnswerStaysUntilItsFolderChanges) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\tools\\a");
  auto watch = std::make_shared<ScriptedWatch>(std::set<std::u16string>{u"C:\\", u"C:\\TOOLS", u"C:\\TOOLS\\A"});
  std::chrono::steady_clock::time_point now{};
  BackgroundProbes probes(fileSystem, [&now] { return now; });
  probes.SetFolderWatch(watch);
  const std::u16string share = u"\\\\server\\share\\x";
  const std::vector<std::u16string> paths{u"C:\\tools\\a", u"C:\\tools\\gone\\x", share};
  for (const std::u16string& path : paths) EXPECT_EQ(probes.Missing(path), std::nullopt);
  ASSERT_TRUE(Settle(probes));
  Pass(probes, paths);
  // A missing path's folder is the nearest one that exists.
  const std::vector<std::u16string> asked = watch->Asked();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), u"C:\\tools\\gone"), 1);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), u"C:\\tools"), 2);

  // Time alone probes only what is not watched.
  now += 10 * BackgroundProbes::kLife;
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\tools\\a"), 1);
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\tools\\gone\\x"), 2);
  EXPECT_EQ(fileSystem.ProbesOf(share), 4);

  // A change in the folder has its paths probed again.
  const std::uint64_t before = probes.Generation();
  fileSystem.AddDirectory(u"C:\\tools\\gone\\x");
  watch->Change(u"C:\\tools");
  ASSERT_TRUE(Settle(probes));
  EXPECT_NE(probes.Generation(), before);
  EXPECT_EQ(probes.Missing(u"C:\\tools\\gone\\x"), false);
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\tools\\a"), 2);

  // A Refresh probes everything again.
  probes.Recheck();
  ASSERT_TRUE(Settle(probes));
  EXPECT_EQ(fileSystem.ProbesOf(u"C:\\tools\\a"), 3);
}

TEST(BackgroundProbes, UnwatchedAnswersAreProbedAgainAFewAtATime) {
  GatedFileSystem fileSystem(u"T:");
  constexpr int kPaths = BackgroundProbes::kRecheckBudget * 2 + 3;
  std::vector<std::u16string> paths;
  for (int i = 0; i < kPaths; ++i) {
    paths.push_back(u"S:\\p" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    fileSystem.AddDirectory(paths.back());
  }
  const auto probed = [&] {
    int total = 0;
    for (const std::u16string& path : paths) total += fileSystem.ProbesOf(path);
    return total;
  };
  std::chrono::steady_clock::time_point now{};
  BackgroundProbes probes(fileSystem, [&now] { return now; });
  probes.SetFolderWatch(std::make_shared<ScriptedWatch>(std::set<std::u16string>{}));
  for (const std::u16string& path : paths) EXPECT_EQ(probes.Missing(path), std::nullopt);
  ASSERT_TRUE(Settle(probes));
  Pass(probes, paths);
  EXPECT_EQ(probed(), kPaths);

  now += BackgroundProbes::kLife;
  probes.BeginTick();
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (probed() < kPaths + BackgroundProbes::kRecheckBudget && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(1ms);
  }
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(probed(), kPaths + BackgroundProbes::kRecheckBudget);
  // However often ticks come, the next few wait for their turn.
  probes.BeginTick();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(probed(), kPaths + BackgroundProbes::kRecheckBudget);
  ASSERT_TRUE(TickUntil(probes, [&] {
    now += BackgroundProbes::kRecheckPeriod;
    return probed() == 2 * kPaths;
  }));
}

TEST(BackgroundProbes, AStuckDriveDelaysOnlyItsOwnPathsAndNothingWaitsForIt) {
  GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\here");
  fileSystem.AddDirectory(u"S:\\tools");
  auto probes = std::make_unique<BackgroundProbes>(fileSystem);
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
  // Names wait in the same lines.
  EXPECT_EQ(probes->Names(u"S:\\tools"), std::nullopt);
  EXPECT_EQ(probes->Names(u"C:\\here"), std::nullopt);
  ASSERT_TRUE(TickUntil(*probes, [&] { return probes->Names(u"C:\\here").has_value(); }));
  EXPECT_EQ(probes->Names(u"C:\\here"), (PathNames{u"C:\\here", u"C:\\here"}));
  EXPECT_EQ(probes->Names(u"S:\\tools"), std::nullopt);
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
  BackgroundProbes probes(fileSystem);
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
