#pragma once
// As many folders watched as a PATH holds: one WinFolderWatch thread waits
// for 63 handles at most, so more threads are started as the ones there
// fill up, up to kMaxWatches of them.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/FolderWatch.h"
#include "platform/FolderWatchWin.h"

namespace zelkora::platform {

class WinFolderWatches final : public IFolderWatch {
 public:
  static constexpr std::size_t kMaxWatches = 16;

  // `changed` as for WinFolderWatch: called on a watching thread, once until
  // the next TakeChanged. Throws std::system_error when the first watching
  // thread cannot be made.
  explicit WinFolderWatches(std::function<void()> changed);

  Outcome Watch(std::u16string_view folder) override;
  std::vector<std::u16string> TakeChanged() override;

 private:
  std::function<void()> changed_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<WinFolderWatch>> watches_;
};

}  // namespace zelkora::platform
