#pragma once
// What validation learns from the file system, kept for a short while: a
// path that stands in many values, or in both scopes, is probed once, and
// a tick over unchanged trees probes nothing until answers age out. Each
// answer is forgotten kLife after its probe, so a folder created or deleted
// outside the program shows within a second, even when probing all paths
// takes longer than that.
//
// Probes run with critical-error dialogs off. Inside a pass
// (IPathProbes::PassScope) the error mode is switched at the first real
// probe and back at the pass's end, so a pass answered from memory makes no
// system call at all. A probe that throws counts as a path that cannot be
// reached.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/FileSystem.h"
#include "model/NameHash.h"
#include "model/PathProbes.h"

namespace zelkora {

// Answers every question at once, on the caller's thread.
class ImmediateProbes final : public IPathProbes {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // With the 200 ms timer, a change outside is seen within a second.
  static constexpr std::chrono::milliseconds kLife{750};

  explicit ImmediateProbes(IFileSystem& fileSystem, Clock clock = &std::chrono::steady_clock::now,
                       std::chrono::milliseconds life = kLife);
  ImmediateProbes(const ImmediateProbes&) = delete;
  ImmediateProbes& operator=(const ImmediateProbes&) = delete;

  // Once per tick: forgets the answers that have grown too old.
  void BeginTick();
  // Forgets every answer, as after word that something on disk changed.
  void Forget();
  // Changes whenever answers are forgotten: a tree validated under the same
  // generation, and unchanged since, would get the same answers again.
  std::uint64_t Generation() const override { return generation_; }

  // Neither an existing directory nor found by a directory search.
  bool IsMissing(std::u16string_view path);
  bool DirectoryExists(std::u16string_view path);
  // The entries a directory search for `mask` finds; none when it fails. The
  // reference lasts until the next BeginTick.
  const std::vector<DirectoryEntry>& FindEntries(std::u16string_view mask);

  std::optional<bool> Missing(std::u16string_view path) override { return IsMissing(path); }
  std::optional<bool> Directory(std::u16string_view path) override { return DirectoryExists(path); }
  void BeginPass() override { ++scopes_; }
  void EndPass() override;

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Answer {
    std::optional<bool> directory;
    std::optional<bool> found;
    TimePoint probedAt;  // of the first probe for the path
  };
  struct Listing {
    std::vector<DirectoryEntry> entries;
    TimePoint probedAt;
  };
  Answer& AnswerFor(std::u16string_view path);
  bool Probe(const std::function<bool()>& probe);

  IFileSystem& fileSystem_;
  Clock clock_;
  std::chrono::milliseconds life_;
  // No answer is older than this.
  TimePoint oldest_ = TimePoint::max();
  std::uint64_t generation_ = 0;
  // Paths compared as the file system compares names.
  std::unordered_map<std::u16string, Answer, NameHash, SameNameEqual> answers_;
  std::unordered_map<std::u16string, Listing, NameHash, SameNameEqual> listings_;
  int scopes_ = 0;
  bool errorModeEntered_ = false;
};

}  // namespace zelkora
