#pragma once
// The core's view of change notifications on folders: what validation
// learned about the paths in a watched folder stays true until the folder
// says it changed. Windows fills it (platform/FolderWatchWin); without one
// every answer is probed again from time to time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IFolderWatch {
 public:
  virtual ~IFolderWatch() = default;

  enum class Outcome : unsigned char {
    Watched,  // entries made, removed or renamed in it are reported from now on
    Missing,  // no such folder: its parent may do
    Refused,  // cannot be watched: a network drive, or too many folders watched
  };
  // Called on a probing thread: it may take as long as the drive takes.
  // Watching a folder watched already answers Watched.
  virtual Outcome Watch(std::u16string_view folder) = 0;
  // The folders that changed since the last call, each once, as given to
  // Watch; a folder that went, or whose watch failed, is reported and
  // watched no more. Never waits.
  virtual std::vector<std::u16string> TakeChanged() = 0;
};

// The folder above `path`, or nullopt at a root: "C:\a\b" gives "C:\a",
// "C:\a" gives "C:\".
std::optional<std::u16string> ParentOf(std::u16string_view path);

// Watches `folder`, or when it does not exist the nearest folder above it
// that does, and answers the folder watched; empty when none can be (a
// network drive, too many folders, a watch that failed).
std::u16string WatchNearest(IFolderWatch& watch, std::u16string_view folder);

}  // namespace zelkora
