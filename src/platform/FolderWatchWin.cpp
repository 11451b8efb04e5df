#include "platform/FolderWatchWin.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/TextServices.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

constexpr DWORD kWhatChanges = FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_FILE_NAME;

bool OnNetwork(std::u16string_view folder) {
  if (folder.starts_with(u"\\\\")) return true;
  if (folder.size() < 2 || folder[1] != u':') return false;
  const wchar_t root[] = {static_cast<wchar_t>(folder[0]), L':', L'\\', L'\0'};
  return GetDriveTypeW(root) == DRIVE_REMOTE;
}

bool IsFolder(const std::u16string& name) {
  const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

WinFolderWatch::WinFolderWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  const HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wake == nullptr) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateEvent");
  wake_ = FileHandle(wake);
  thread_ = std::thread([this] { Run(); });
}

WinFolderWatch::~WinFolderWatch() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  SetEvent(wake_.Get());
  thread_.join();
}

IFolderWatch::Outcome WinFolderWatch::Watch(std::u16string_view folder) {
  const auto known = [&] {
    return std::any_of(folders_.begin(), folders_.end(), [&](const Folder& f) { return SameName(f.name, folder); });
  };
  {
    const std::lock_guard lock(mutex_);
    if (known()) return Outcome::Watched;
    if (folders_.size() >= kMaxFolders) return Outcome::Refused;
  }
  if (folder.empty() || folder.find(u'\0') != std::u16string_view::npos || OnNetwork(folder)) return Outcome::Refused;
  // May take as long as the drive takes: the caller is a probing thread.
  ChangeHandle handle(FindFirstChangeNotificationW(ToWide(folder).c_str(), FALSE, kWhatChanges));
  if (!handle.Valid()) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
                         error == ERROR_INVALID_NAME;
    return missing ? Outcome::Missing : Outcome::Refused;
  }
  const std::lock_guard lock(mutex_);
  if (known()) return Outcome::Watched;
  if (folders_.size() >= kMaxFolders || stopping_) return Outcome::Refused;
  folders_.push_back({std::u16string(folder), std::move(handle)});
  SetEvent(wake_.Get());
  return Outcome::Watched;
}

bool WinFolderWatch::HasRoom() {
  const std::lock_guard lock(mutex_);
  return folders_.size() < kMaxFolders;
}

std::vector<std::u16string> WinFolderWatch::TakeChanged() {
  const std::lock_guard lock(mutex_);
  notified_ = false;
  return std::exchange(reported_, {});
}

void WinFolderWatch::Report(const std::u16string& name) {
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) reported_.push_back(name);
  if (notified_ || !changed_) return;
  notified_ = true;
  changed_();
}

// A folder that goes may not tell through its own handle: after any change
// every watched folder is looked at, at most every kSweepPeriodMs. Never
// under the mutex: a slow drive must not hold up TakeChanged.
void WinFolderWatch::Sweep() {
  std::vector<std::u16string> names;
  {
    const std::lock_guard lock(mutex_);
    for (const Folder& folder : folders_) names.push_back(folder.name);
  }
  std::erase_if(names, [](const std::u16string& name) { return IsFolder(name); });
  if (names.empty()) return;
  const std::lock_guard lock(mutex_);
  for (const std::u16string& name : names) {
    std::erase_if(folders_, [&](const Folder& folder) { return folder.name == name; });
    Report(name);
  }
}

void WinFolderWatch::Run() {
  std::vector<HANDLE> handles;
  bool sweepDue = false;
  ULONGLONG sweptAt = 0;
  for (;;) {
    if (sweepDue && GetTickCount64() - sweptAt >= kSweepPeriodMs) {
      Sweep();
      sweepDue = false;
      sweptAt = GetTickCount64();
    }
    handles.assign(1, wake_.Get());
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (const Folder& folder : folders_) handles.push_back(folder.handle.Get());
    }
    // Only this thread removes folders: the handles stay open while it waits.
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                                sweepDue ? kSweepPeriodMs : INFINITE);
    if (result == WAIT_OBJECT_0 || result == WAIT_TIMEOUT) continue;
    if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + handles.size()) {
      const HANDLE signalled = handles[result - WAIT_OBJECT_0];
      // A watch that cannot go on is dropped: its paths are probed again and
      // find another folder to watch.
      const bool goesOn = FindNextChangeNotification(signalled) != FALSE;
      const std::lock_guard lock(mutex_);
      const auto folder = std::find_if(folders_.begin(), folders_.end(),
                                       [&](const Folder& f) { return f.handle.Get() == signalled; });
      if (folder == folders_.end()) continue;
      Report(folder->name);
      if (!goesOn) folders_.erase(folder);
      sweepDue = true;
    } else {
      // A handle went bad: every folder is reported and dropped, to be watched anew.
      const std::lock_guard lock(mutex_);
      for (const Folder& folder : folders_) Report(folder.name);
      folders_.clear();
    }
  }
}

}  // namespace zelkora::platform
