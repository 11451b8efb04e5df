/*
 * Caches what validation asks of the file system, per path and per search mask, each entry stamped
 * with the time of its probe. BeginTick drops entries older than life_, and Forget drops all of
 * them; either one bumps the generation. Between BeginPass and EndPass the error mode is entered
 * at most once, at the first real probe, and left when the outermost pass ends. Outside any pass
 * each probe holds its own guard.
 */
#include "model/ImmediateProbes.h"

#include <algorithm>
#include <exception>

#include "base/FileSystem.h"

namespace zelkora {

ImmediateProbes::ImmediateProbes(IFileSystem& fileSystem, Clock clock, std::chrono::milliseconds life)
    : fileSystem_(fileSystem), clock_(std::move(clock)), life_(life) {}

void ImmediateProbes::EndPass() {
  // Only the outermost pass leaves the error mode, and only when one of its probes entered it.
  if (--scopes_ > 0 || !errorModeEntered_) return;
  errorModeEntered_ = false;
  fileSystem_.LeaveErrorMode();
}

namespace {

// Forgets the entries probed at or before `limit`; the oldest one kept
// lowers `oldest`.
template <typename Map>
void ForgetOlder(Map& map, std::chrono::steady_clock::time_point limit, std::chrono::steady_clock::time_point& oldest) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.probedAt <= limit) {
      it = map.erase(it);
    } else {
      oldest = std::min(oldest, it->second.probedAt);
      ++it;
    }
  }
}

}  // namespace

void ImmediateProbes::BeginTick() {
  // Skips the sweep when nothing is cached or the oldest entry is still young. With life_ 750 ms
  // and the oldest entry probed 500 ms ago, nothing is done.
  if ((answers_.empty() && listings_.empty()) || clock_() - oldest_ < life_) return;
  const TimePoint limit = clock_() - life_;
  // Recomputed from the entries that survive, so the next sweep waits for the oldest of them.
  oldest_ = TimePoint::max();
  ForgetOlder(answers_, limit, oldest_);
  ForgetOlder(listings_, limit, oldest_);
  // Reached only once the oldest entry has aged out, so the sweep has dropped at least that entry.
  ++generation_;
}

void ImmediateProbes::Forget() {
  answers_.clear();
  listings_.clear();
  oldest_ = TimePoint::max();
  ++generation_;
}

ImmediateProbes::Answer& ImmediateProbes::AnswerFor(std::u16string_view path) {
  const auto found = answers_.find(path);
  if (found != answers_.end()) return found->second;
  const TimePoint now = clock_();
  // A new entry may be the oldest one after a sweep or Forget left oldest_ at max().
  oldest_ = std::min(oldest_, now);
  // Both answers start unknown; each is probed only when its own question is first asked.
  return answers_.emplace(std::u16string(path), Answer{std::nullopt, std::nullopt, now}).first->second;
}

bool ImmediateProbes::Probe(const std::function<bool()>& probe) {
  if (scopes_ > 0 && !errorModeEntered_) {
    fileSystem_.EnterErrorMode();
    errorModeEntered_ = true;
  }
  std::optional<ErrorModeGuard> ownGuard;
  // Outside a pass, ownGuard covers this one probe alone.
  if (scopes_ == 0) ownGuard.emplace(fileSystem_);
  try {
    return probe();
  } catch (const std::exception&) {
    // Validation runs on a timer and must never stop the program.
    return false;
  }
}

bool ImmediateProbes::DirectoryExists(std::u16string_view path) {
  Answer& answer = AnswerFor(path);
  if (!answer.directory) answer.directory = Probe([&] { return fileSystem_.DirectoryExists(path); });
  return *answer.directory;
}

const std::vector<DirectoryEntry>& ImmediateProbes::FindEntries(std::u16string_view mask) {
  const auto found = listings_.find(mask);
  // A failed search is cached too, as an empty listing, until it ages out.
  if (found != listings_.end()) return found->second.entries;
  const TimePoint now = clock_();
  oldest_ = std::min(oldest_, now);
  Listing& listing = listings_.emplace(std::u16string(mask), Listing{{}, now}).first->second;
  // Probe's result is ignored here; a throw leaves the entries empty.
  Probe([&] {
    listing.entries = fileSystem_.FindEntries(mask);
    return true;
  });
  return listing.entries;
}

bool ImmediateProbes::IsMissing(std::u16string_view path) {
  // A directory answer settles it, so the path-exists probe runs only for paths that are not
  // directories. DirectoryExists has already made the Answer, and AnswerFor finds it.
  if (DirectoryExists(path)) return false;
  Answer& answer = AnswerFor(path);
  if (!answer.found) answer.found = Probe([&] { return fileSystem_.PathExists(path); });
  return !*answer.found;
}

}  // namespace zelkora
