#include "platform/FolderWatchWin.h"
#include "platform/FolderWatchesWin.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

// A folder of our own under the temp folder, removed again at the end.
class FolderWatchWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    root_ = ToUtf16(std::wstring(temp, length)) + u"zelkora-watch-" +
            ToUtf16(std::to_wstring(GetCurrentProcessId())) + u"-" + ToUtf16(std::to_wstring(GetTickCount64()));
    inner_ = root_ + u"\\inner";
    moved_ = root_ + u"\\moved";
    ASSERT_TRUE(CreateDirectoryW(Wide(root_), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Wide(inner_), nullptr));
  }
  void TearDown() override {
    RemoveDirectoryW(Wide(inner_ + u"\\made"));
    RemoveDirectoryW(Wide(inner_));
    RemoveDirectoryW(Wide(moved_));
    RemoveDirectoryW(Wide(root_));
  }

  static const wchar_t* Wide(const std::u16string& text) { return AsWide(text.c_str()); }

  // What the watch reports within a few seconds, once something is there.
  static std::vector<std::u16string> Changes(WinFolderWatch& watch) {
    const ULONGLONG start = GetTickCount64();
    std::vector<std::u16string> changed;
    while (changed.empty() && GetTickCount64() - start < 5000) {
      Sleep(10);
      changed = watch.TakeChanged();
    }
    return changed;
  }

  std::u16string root_;
  std::u16string inner_;
  std::u16string moved_;
};

TEST_F(FolderWatchWinTest, AFolderMadeOrRemovedInsideIsReportedAndAFolderThatWentIsDropped) {
  std::atomic<int> calls = 0;
  WinFolderWatch watch([&] { ++calls; });
  EXPECT_EQ(watch.Watch(root_ + u"\\missing"), IFolderWatch::Outcome::Missing);
  EXPECT_EQ(watch.Watch(u"\\\\server\\share"), IFolderWatch::Outcome::Refused);
  ASSERT_EQ(watch.Watch(inner_), IFolderWatch::Outcome::Watched);
  ASSERT_EQ(watch.Watch(root_), IFolderWatch::Outcome::Watched);
  EXPECT_EQ(watch.Watch(inner_), IFolderWatch::Outcome::Watched) << "once is enough";
  EXPECT_TRUE(watch.TakeChanged().empty());

  ASSERT_TRUE(CreateDirectoryW(Wide(inner_ + u"\\made"), nullptr));
  EXPECT_EQ(Changes(watch), std::vector<std::u16string>{inner_});
  EXPECT_GE(calls.load(), 1);
  ASSERT_TRUE(RemoveDirectoryW(Wide(inner_ + u"\\made")));
  EXPECT_EQ(Changes(watch), std::vector<std::u16string>{inner_});

  // The watched folder itself goes (moved away: a folder removed while it is
  // watched may stay until its watch ends): its parent tells, and it is
  // watched no more, so it can be watched anew once it is back.
  ASSERT_TRUE(MoveFileW(Wide(inner_), Wide(moved_)));
  std::vector<std::u16string> changed;
  const auto told = [&](const std::u16string& folder) {
    return std::find(changed.begin(), changed.end(), folder) != changed.end();
  };
  for (int round = 0; round < 5 && !(told(root_) && told(inner_)); ++round) {
    for (std::u16string& folder : Changes(watch)) changed.push_back(std::move(folder));
  }
  EXPECT_TRUE(told(root_));
  EXPECT_TRUE(told(inner_));
  EXPECT_EQ(watch.Watch(inner_), IFolderWatch::Outcome::Missing);
}

// More folders than one watching thread can wait for: each is watched, and
// a change in the last one is told.
TEST_F(FolderWatchWinTest, MoreFoldersThanOneWatchHoldsAreAllWatched) {
  std::vector<std::u16string> folders;
  for (std::size_t i = 0; i < WinFolderWatch::kMaxFolders + 10; ++i) {
    folders.push_back(root_ + u"\\f" + ToUtf16(std::to_wstring(i)));
    ASSERT_TRUE(CreateDirectoryW(Wide(folders.back()), nullptr));
  }
  {
    WinFolderWatches watches([] {});
    for (const std::u16string& folder : folders) {
      EXPECT_EQ(watches.Watch(folder), IFolderWatch::Outcome::Watched);
    }
    EXPECT_EQ(watches.Watch(u"\\\\server\\share"), IFolderWatch::Outcome::Refused);
    // What a new watch may report at once is taken first.
    Sleep(300);
    watches.TakeChanged();
    ASSERT_TRUE(CreateDirectoryW(Wide(folders.back() + u"\\made"), nullptr));
    std::vector<std::u16string> changed;
    const ULONGLONG start = GetTickCount64();
    while (std::find(changed.begin(), changed.end(), folders.back()) == changed.end() &&
           GetTickCount64() - start < 5000) {
      Sleep(10);
      for (std::u16string& folder : watches.TakeChanged()) changed.push_back(std::move(folder));
    }
    EXPECT_NE(std::find(changed.begin(), changed.end(), folders.back()), changed.end());
  }
  RemoveDirectoryW(Wide(folders.back() + u"\\made"));
  for (const std::u16string& folder : folders) RemoveDirectoryW(Wide(folder));
}

}  // namespace
}  // namespace zelkora::platform
