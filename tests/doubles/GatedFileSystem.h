#pragma once
// A file system for probes made on other threads: directories named up
// front (and changed at any time), and one drive whose every probe waits
// until the test opens the gate, as an unreachable share or a sleeping
// disk would. Safe to use from any thread.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FileSystem.h"

namespace zelkora::testing {

class GatedFileSystem : public IFileSystem {
 public:
  // Probes of paths on `drive` ("S:") wait from now until Open().
  explicit GatedFileSystem(std::u16string_view drive);
  // Opens the gate and waits for the probes still under way to end.
  ~GatedFileSystem() override;

  void AddDirectory(std::u16string_view path);
  void RemoveDirectory(std::u16string_view path);
  void Open();
  // Switching the error mode throws std::bad_alloc while set.
  void StarveErrorMode(bool starved);

  // Waits until `count` probes are held at the gate; false after `limit`.
  bool WaitForStuck(int count, std::chrono::milliseconds limit);
  int Stuck() const;
  // Probes of `path` so far, in any spelling.
  int ProbesOf(std::u16string_view path) const;

  bool DirectoryExists(std::u16string_view path) override;
  bool PathExists(std::u16string_view path) override;
  // The short name of `longPath`; the long name of `shortPath`.
  void SetNames(std::u16string_view longPath, std::u16string_view shortPath);
  // Names are the paths as written unless set, given as slowly as any probe.
  std::u16string GetShortPath(std::u16string_view path) override;
  std::u16string GetLongPath(std::u16string_view path) override;
  std::vector<DirectoryEntry> FindEntries(std::u16string_view) override { return {}; }
  void EnterErrorMode() override;
  void LeaveErrorMode() override;

 private:
  static std::u16string Key(std::u16string_view path);
  bool Probe(std::u16string_view path);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::u16string drive_;
  std::set<std::u16string> directories_;
  std::vector<std::u16string> probed_;
  // Long path -> short path, and back.
  std::vector<std::pair<std::u16string, std::u16string>> names_;
  bool open_ = false;
  bool starved_ = false;
  int stuck_ = 0;
  int underWay_ = 0;
};

}  // namespace zelkora::testing
