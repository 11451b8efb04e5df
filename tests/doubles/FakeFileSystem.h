#pragma once
// A scripted file system for core tests: directories and files named up
// front, matched without regard to a-z case, with * and ? in the last
// component of a directory search. Counts probes and error-mode pairs.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"

namespace zelkora::testing {

class FakeFileSystem : public IFileSystem {
 public:
  // Adds the directory and every parent of it.
  void AddDirectory(std::u16string_view path);
  // Adds the file and the directories above it.
  void AddFile(std::u16string_view path);
  // A file with the "system" attribute; directory searches skip nothing.
  void AddSystemFile(std::u16string_view path);
  void SetShortPath(std::u16string_view longPath, std::u16string_view shortPath);
  void SetLongPath(std::u16string_view shortPath, std::u16string_view longPath);
  // Drives are fixed and local unless named here ("N:").
  void AddOtherDrive(std::u16string_view drive);
  // Every probe from now on throws std::runtime_error.
  void FailProbes(bool fail) { failProbes_ = fail; }

  bool DirectoryExists(std::u16string_view path) override;
  bool PathExists(std::u16string_view path) override;
  std::u16string GetShortPath(std::u16string_view path) override;
  std::u16string GetLongPath(std::u16string_view path) override;
  // Names as added; "." and ".." in every folder but a drive root, as
  // Windows reports them.
  std::vector<DirectoryEntry> FindEntries(std::u16string_view mask) override;
  bool OnLocalFixedDrive(std::u16string_view path) override;
  void EnterErrorMode() override;
  void LeaveErrorMode() override;

  int Probes() const { return probes_; }
  // Probes made while the error mode was not switched.
  int UnguardedProbes() const { return unguardedProbes_; }
  int Enters() const { return enters_; }
  int Leaves() const { return leaves_; }
  void ResetCounts() { probes_ = unguardedProbes_ = enters_ = leaves_ = 0; }

 private:
  static std::u16string Key(std::u16string_view path);
  void CountProbe();

  std::set<std::u16string> directories_;
  std::set<std::u16string> files_;
  std::set<std::u16string> systemFiles_;
  // Key -> the name as it was added, for directory listings.
  std::map<std::u16string, std::u16string> spelling_;
  std::map<std::u16string, std::u16string> shortPaths_;
  std::map<std::u16string, std::u16string> longPaths_;
  std::set<std::u16string> otherDrives_;
  bool failProbes_ = false;
  int depth_ = 0;
  int probes_ = 0;
  int unguardedProbes_ = 0;
  int enters_ = 0;
  int leaves_ = 0;
};

}  // namespace zelkora::testing
