#include "doubles/GatedFileSystem.h"

#include <algorithm>
#include <new>

#include "base/TextServices.h"

namespace zelkora::testing {

GatedFileSystem::GatedFileSystem(std::u16string_view drive) : drive_(Key(drive)) {}

GatedFileSystem::~GatedFileSystem() {
  Open();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return underWay_ == 0; });
}

std::u16string GatedFileSystem::Key(std::u16string_view path) {
  while (path.size() > 3 && path.back() == u'\\') path.remove_suffix(1);
  return UpperAsciiLetters(path);
}

void GatedFileSystem::AddDirectory(std::u16string_view path) {
  const std::lock_guard lock(mutex_);
  directories_.insert(Key(path));
}

void GatedFileSystem::RemoveDirectory(std::u16string_view path) {
  const std::lock_guard lock(mutex_);
  directories_.erase(Key(path));
}

void GatedFileSystem::Open() {
  const std::lock_guard lock(mutex_);
  open_ = true;
  changed_.notify_all();
}

void GatedFileSystem::StarveErrorMode(bool starved) {
  const std::lock_guard lock(mutex_);
  starved_ = starved;
}

bool GatedFileSystem::WaitForStuck(int count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return stuck_ >= count; });
}

int GatedFileSystem::Stuck() const {
  const std::lock_guard lock(mutex_);
  return stuck_;
}

int GatedFileSystem::ProbesOf(std::u16string_view path) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(probed_.begin(), probed_.end(), Key(path)));
}

// A probing thread holds the error mode from before its first probe to after
// its last: while it does, the double must stay.
void GatedFileSystem::EnterErrorMode() {
  const std::lock_guard lock(mutex_);
  if (starved_) throw std::bad_alloc();
  ++underWay_;
}

void GatedFileSystem::LeaveErrorMode() {
  const std::lock_guard lock(mutex_);
  --underWay_;
  changed_.notify_all();
}

bool GatedFileSystem::Probe(std::u16string_view path) {
  const std::u16string key = Key(path);
  std::unique_lock lock(mutex_);
  probed_.push_back(key);
  ++underWay_;
  if (key.starts_with(drive_) && !open_) {
    ++stuck_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --stuck_;
  }
  const bool exists = directories_.contains(key);
  --underWay_;
  changed_.notify_all();
  return exists;
}

bool GatedFileSystem::DirectoryExists(std::u16string_view path) { return Probe(path); }

void GatedFileSystem::SetNames(std::u16string_view longPath, std::u16string_view shortPath) {
  const std::lock_guard lock(mutex_);
  names_.emplace_back(longPath, shortPath);
}

std::u16string GatedFileSystem::GetShortPath(std::u16string_view path) {
  Probe(path);
  const std::lock_guard lock(mutex_);
  for (const auto& [longPath, shortPath] : names_)
    if (longPath == path) return shortPath;
  return std::u16string(path);
}

std::u16string GatedFileSystem::GetLongPath(std::u16string_view path) {
  Probe(path);
  const std::lock_guard lock(mutex_);
  for (const auto& [longPath, shortPath] : names_)
    if (shortPath == path) return longPath;
  return std::u16string(path);
}

// Only directories are named here: a search finds what the directory test does.
bool GatedFileSystem::PathExists(std::u16string_view path) { return Probe(path); }

}  // namespace zelkora::testing
