#pragma once
// The core's view of the file-system probes. Windows fills it
// (platform/FileSystemWin); core tests use a scripted double.
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// The short (8.3) and the long form of a path.
struct PathNames {
  std::u16string shortPath;
  std::u16string longPath;
  bool operator==(const PathNames&) const = default;
};

// One entry of a directory search.
struct DirectoryEntry {
  std::u16string name;  // the entry's own name, without its folder
  bool directory = false;
  bool system = false;  // has the "system" attribute
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // GetFileAttributes names a directory; a trailing backslash does not matter.
  virtual bool DirectoryExists(std::u16string_view path) = 0;
  // A directory search for `path` (wildcards allowed) finds an entry. Drive
  // roots and paths ending in a backslash find nothing.
  virtual bool PathExists(std::u16string_view path) = 0;
  // The short (8.3) form, or `path` unchanged when the system has none.
  virtual std::u16string GetShortPath(std::u16string_view path) = 0;
  // Each existing component replaced by its long name; the rest as written.
  virtual std::u16string GetLongPath(std::u16string_view path) = 0;
  // The entries a non-recursive search for `mask` (wildcards in its last
  // component) finds, "." and ".." included when the system reports them;
  // none when the folder is missing or unreadable. A relative mask searches
  // the current folder.
  virtual std::vector<DirectoryEntry> FindEntries(std::u16string_view mask) = 0;

  // The path starts with the letter of a fixed local drive: only there does
  // "not found" mean the folder is gone, rather than a share that is down or
  // a drive without its medium. Without a way to tell, no.
  virtual bool OnLocalFixedDrive(std::u16string_view) { return false; }

  // Critical-error dialogs off while probing; always used in nested pairs.
  virtual void EnterErrorMode() = 0;
  virtual void LeaveErrorMode() = 0;
};

// Keeps the error mode switched for one scope, also on early return or throw.
class ErrorModeGuard {
 public:
  explicit ErrorModeGuard(IFileSystem& fileSystem) : fileSystem_(fileSystem) { fileSystem_.EnterErrorMode(); }
  ~ErrorModeGuard() { fileSystem_.LeaveErrorMode(); }
  ErrorModeGuard(const ErrorModeGuard&) = delete;
  ErrorModeGuard& operator=(const ErrorModeGuard&) = delete;

 private:
  IFileSystem& fileSystem_;
};

}  // namespace zelkora
