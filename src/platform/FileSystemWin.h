#pragma once
// The file-system probes on Win32. Every instance shares its thread's stack
// of error modes, so guards nest across instances, and a thread switches
// only its own mode.
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"

namespace zelkora::platform {

class WinFileSystem final : public IFileSystem {
 public:
  bool DirectoryExists(std::u16string_view path) override;
  bool PathExists(std::u16string_view path) override;
  std::u16string GetShortPath(std::u16string_view path) override;
  std::u16string GetLongPath(std::u16string_view path) override;
  std::vector<DirectoryEntry> FindEntries(std::u16string_view mask) override;
  bool OnLocalFixedDrive(std::u16string_view path) override;
  // Pushes the current mode and makes critical errors fail silently.
  void EnterErrorMode() override;
  // Restores the mode pushed last; does nothing when none is pushed.
  void LeaveErrorMode() override;
};

// The same probes through one shared instance, for call sites without an
// IFileSystem at hand; they fail as IFileSystem's do.
WinFileSystem& SharedFileSystem();
bool PathExists(std::u16string_view path);
std::u16string GetShortPath(std::u16string_view path);
std::u16string GetLongPath(std::u16string_view path);
void EnterErrorMode();
void LeaveErrorMode();

}  // namespace zelkora::platform
