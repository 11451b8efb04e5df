#pragma once
// Change notifications on folders through FindFirstChangeNotification: one
// handle per folder, at most kMaxFolders of them, waited for by one thread
// of its own. Folders on network drives are refused: their notifications
// are not to be relied on, and a share that goes away would hold the wait.
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/FolderWatch.h"
#include "platform/UniqueHandle.h"

namespace zelkora::platform {

class WinFolderWatch final : public IFolderWatch {
 public:
  // One wait covers them all, beside the event that wakes the thread.
  static constexpr std::size_t kMaxFolders = MAXIMUM_WAIT_OBJECTS - 1;

  // `changed` is called on the watching thread when changes wait to be
  // taken, once until the next TakeChanged; it must not block. Throws
  // std::system_error when the thread or its event cannot be made.
  explicit WinFolderWatch(std::function<void()> changed);
  // Wakes the watching thread and joins it: it only ever waits on handles.
  ~WinFolderWatch() override;
  WinFolderWatch(const WinFolderWatch&) = delete;
  WinFolderWatch& operator=(const WinFolderWatch&) = delete;

  Outcome Watch(std::u16string_view folder) override;
  // Fewer than kMaxFolders folders are watched.
  bool HasRoom();
  std::vector<std::u16string> TakeChanged() override;

 private:
  using ChangeHandle = UniqueHandle<FindCloseChangeNotification>;
  struct Folder {
    std::u16string name;
    ChangeHandle handle;
  };
  static constexpr DWORD kSweepPeriodMs = 250;
  void Run();
  // Drops the folders that went.
  void Sweep();
  // Under the mutex: the folder has changed, or its watch ended.
  void Report(const std::u16string& name);

  std::function<void()> changed_;
  std::mutex mutex_;
  std::vector<Folder> folders_;
  std::vector<std::u16string> reported_;
  bool notified_ = false;
  bool stopping_ = false;
  FileHandle wake_;
  std::thread thread_;
};

}  // namespace zelkora::platform
