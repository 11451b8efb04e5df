#include "platform/FolderWatchesWin.h"

#include <system_error>
#include <utility>

namespace zelkora::platform {

WinFolderWatches::WinFolderWatches(std::function<void()> changed) : changed_(std::move(changed)) {
  watches_.push_back(std::make_unique<WinFolderWatch>(changed_));
}

IFolderWatch::Outcome WinFolderWatches::Watch(std::u16string_view folder) {
  std::size_t tried = 0;
  for (;;) {
    WinFolderWatch* watch = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (tried == watches_.size()) {
        if (watches_.size() >= kMaxWatches) return Outcome::Refused;
        try {
          watches_.push_back(std::make_unique<WinFolderWatch>(changed_));
        } catch (const std::system_error&) {
          return Outcome::Refused;
        }
      }
      watch = watches_[tried].get();
    }
    // Outside the lock: a watch may take as long as the drive takes.
    const Outcome outcome = watch->Watch(folder);
    // Refused with room to spare: a share, or a folder that cannot be
    // watched. Refused for want of room: the next watch may take it.
    if (outcome != Outcome::Refused || watch->HasRoom()) return outcome;
    ++tried;
  }
}

std::vector<std::u16string> WinFolderWatches::TakeChanged() {
  std::vector<WinFolderWatch*> watches;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& watch : watches_) watches.push_back(watch.get());
  }
  std::vector<std::u16string> changed;
  for (WinFolderWatch* watch : watches) {
    for (std::u16string& folder : watch->TakeChanged()) changed.push_back(std::move(folder));
  }
  return changed;
}

}  // namespace zelkora::platform
