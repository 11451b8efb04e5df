/*
 * Caches what the file system says about paths, keyed by folded name, and drops every answer once
 * kLife has passed since the last clear. Nested ProbeScopes share a single stretch of error mode.
 * That mode is entered only when a probe actually runs inside a scope, and it is left when the
 * outermost scope ends.
 */
#include "model/ProbeCache.h"

#include <exception>

#include "model/FileSystem.h"
#include "model/TextServices.h"

namespace zelkora {

TProbeCache::TProbeCache(IFileSystem& fileSystem, Clock clock)
    : fileSystem_(fileSystem), clock_(std::move(clock)), bornAt_(clock_()) {}

TProbeCache::ProbeScope::~ProbeScope() {
  // Only the last scope to end leaves error mode, and only if a probe inside the scopes entered
  // it.
  if (--cache_.scopes_ > 0 || !cache_.errorModeEntered_) return;
  cache_.errorModeEntered_ = false;
  cache_.fileSystem_.LeaveErrorMode();
}

void TProbeCache::BeginTick() {
  const auto now = clock_();
  // Answers are kept until kLife elapses. Clearing them bumps generation_, so callers can tell
  // that an earlier answer may have changed.
  if (now - bornAt_ < kLife) return;
  answers_.clear();
  bornAt_ = now;
  ++generation_;
}

TProbeCache::Answer& TProbeCache::AnswerFor(std::u16string_view path) {
  return answers_[FoldName(path)];
}

bool TProbeCache::Probe(const std::function<bool()>& probe) {
  // Inside a scope, error mode is entered lazily and stays on until the scopes end. Outside any
  // scope, a guard of its own covers just this one probe.
  if (scopes_ > 0 && !errorModeEntered_) {
    fileSystem_.EnterErrorMode();
    errorModeEntered_ = true;
  }
  std::optional<ErrorModeGuard> ownGuard;
  if (scopes_ == 0) ownGuard.emplace(fileSystem_);
  try {
    return probe();
  } catch (const std::exception&) {
    // Validation runs on a timer and must never stop the program.
    return false;
  }
}

bool TProbeCache::DirectoryExists(std::u16string_view path) {
  Answer& answer = AnswerFor(path);
  // A probe that threw is cached as false, like a real negative answer, until the next clear.
  if (!answer.directory) answer.directory = Probe([&] { return fileSystem_.DirectoryExists(path); });
  return *answer.directory;
}

bool TProbeCache::IsMissing(std::u16string_view path) {
  // An existing directory is never missing. Only paths that are not directories pay for the second
  // probe.
  if (DirectoryExists(path)) return false;
  Answer& answer = AnswerFor(path);
  if (!answer.found) answer.found = Probe([&] { return fileSystem_.PathExists(path); });
  return !*answer.found;
}

}  // namespace zelkora
