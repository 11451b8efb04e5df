// Path completion lists on threads of its own: a drive that does not
// answer holds up neither the caller nor the entries of other drives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "aids/BackgroundCandidates.h"
#include "base/FileSystem.h"

namespace zelkora::testing {
namespace {

using namespace std::chrono_literals;

// C: lists "C:\Windows" at once; every listing on S: waits for Open().
// Gone only when no listing uses it any more.
class HeldDrive : public IFileSystem {
 public:
  ~HeldDrive() override {
    Open();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return underWay_ == 0; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool DirectoryExists(std::u16string_view) override { return false; }
  bool PathExists(std::u16string_view) override { return false; }
  std::u16string GetShortPath(std::u16string_view path) override { return std::u16string(path); }
  std::u16string GetLongPath(std::u16string_view path) override { return std::u16string(path); }
  std::vector<DirectoryEntry> FindEntries(std::u16string_view mask) override {
    std::unique_lock lock(mutex_);
    ++underWay_;
    if (mask.starts_with(u"S:")) changed_.wait(lock, [this] { return open_; });
    --underWay_;
    changed_.notify_all();
    if (mask.starts_with(u"S:")) return {{u"slow", true}};
    return {{u"Windows", true}};
  }
  void EnterErrorMode() override {}
  void LeaveErrorMode() override {}

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int underWay_ = 0;
};

std::vector<std::u16string> Paths(const std::vector<PathCandidate>& candidates) {
  std::vector<std::u16string> paths;
  for (const PathCandidate& candidate : candidates) paths.push_back(candidate.path);
  return paths;
}

TEST(BackgroundCandidates, AHeldDriveAnswersLaterAndHoldsUpNoOtherPrefix) {
  // Outlives any listing still ending, as the program's file system does.
  static HeldDrive drive;
  std::atomic<int> told{0};
  BackgroundCandidates candidates(drive, [&] { ++told; });

  EXPECT_FALSE(candidates.For(u"S:\\sl", 20ms).has_value()) << "the caller does not wait for the drive";
  const auto local = candidates.For(u"C:\\Wi", 5s);
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(Paths(*local), std::vector<std::u16string>{u"C:\\Windows"});

  drive.Open();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (told < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(told, 2) << "each ended listing is told";
  const auto slow = candidates.For(u"S:\\sl", 5s);
  ASSERT_TRUE(slow.has_value());
  EXPECT_EQ(Paths(*slow), std::vector<std::u16string>{u"S:\\slow"});
}

TEST(BackgroundCandidates, BusyListingsQueueTheLatestPrefix) {
  // Outlives any listing still ending, as the program's file system does.
  static HeldDrive drive;
  BackgroundCandidates candidates(drive, [] {});
  {
    for (int i = 0; i < BackgroundCandidates::kMaxListings; ++i) {
      EXPECT_FALSE(candidates.For(u"S:\\" + std::u16string(1, static_cast<char16_t>(u'a' + i)), 1ms));
    }
    EXPECT_FALSE(candidates.For(u"C:\\Wi", 50ms).has_value()) << "queued behind the held listings";
    drive.Open();
    const auto local = candidates.For(u"C:\\Wi", 5s);
    ASSERT_TRUE(local.has_value()) << "listed when a held one ended";
    EXPECT_EQ(Paths(*local), std::vector<std::u16string>{u"C:\\Windows"});
  }
}

}  // namespace
}  // namespace zelkora::testing
