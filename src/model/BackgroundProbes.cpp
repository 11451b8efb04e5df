#include "model/BackgroundProbes.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/FileSystem.h"

namespace zelkora {

struct BackgroundProbes::Shared {
  struct Result {
    std::u16string path;
    bool directory = false;
    bool found = false;
    // The probe could not be made at all; the path is asked about again.
    bool failed = false;
    std::u16string folder;  // watched for the path; empty when none is
    // A question about the short and long form: `names` is its answer.
    bool aboutNames = false;
    PathNames names;
  };
  struct Job {
    std::u16string path;
    bool names = false;  // the short and long form, not the existence
  };

  std::mutex mutex;
  // Paths waiting, per drive.
  std::map<std::u16string, std::deque<Job>> lanes;
  // Lanes a thread serves.
  std::set<std::u16string> served;
  int threads = 0;
  std::vector<Result> results;
  std::exception_ptr error;
  Notify notify;
  std::shared_ptr<IFolderWatch> watch;
  bool notified = false;
  bool stopping = false;
  // Questions queue but no thread starts: see Hold.
  bool held = false;
};

namespace {

// The drive a path is on, folded: "C:", "\\SERVER\SHARE", or empty for a
// path relative to the current drive.
std::u16string LaneOf(std::u16string_view path) {
  std::size_t end = 0;
  if (path.size() >= 2 && path[1] == u':') {
    end = 2;
  } else if (path.starts_with(u"\\\\")) {
    const std::size_t server = path.find(u'\\', 2);
    end = server == std::u16string_view::npos ? path.size() : std::min(path.find(u'\\', server + 1), path.size());
  }
  const AsciiFolds& ascii = AsciiKeyFolds();
  std::u16string lane(path.substr(0, end));
  for (char16_t& unit : lane) unit = FoldKeyUnit(ascii, unit);
  return lane;
}

// The folder to watch for `path`: the nearest one above it that exists.
// Empty when none can be watched.
std::u16string WatchFor(IFolderWatch& watch, std::u16string_view path) {
  const std::optional<std::u16string> parent = ParentOf(path);
  return parent ? WatchNearest(watch, *parent) : std::u16string();
}

// A name the system cannot give is the path as written.
template <typename Probe>
std::u16string NameOr(const std::u16string& path, Probe probe) {
  try {
    return probe();
  } catch (const std::exception&) {
    return path;
  }
}

// A probe that throws counts as a path that cannot be reached.
template <typename Probe>
bool Answered(Probe probe) {
  try {
    return probe();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

BackgroundProbes::BackgroundProbes(IFileSystem& fileSystem, Clock clock, std::chrono::milliseconds life)
    : fileSystem_(fileSystem), clock_(std::move(clock)), life_(life), shared_(std::make_shared<Shared>()) {}

BackgroundProbes::~BackgroundProbes() {
  const std::lock_guard lock(shared_->mutex);
  shared_->stopping = true;
  shared_->lanes.clear();
  shared_->notify = nullptr;
  shared_->watch.reset();
}

void BackgroundProbes::SetNotify(Notify notify) {
  const std::lock_guard lock(shared_->mutex);
  shared_->notify = std::move(notify);
}

void BackgroundProbes::SetFolderWatch(std::shared_ptr<IFolderWatch> watch) {
  watch_ = watch;
  const std::lock_guard lock(shared_->mutex);
  shared_->watch = std::move(watch);
}

void BackgroundProbes::Recheck() {
  for (auto& [path, answer] : answers_) {
    if (answer.known && !answer.asked) Ask(path, answer);
  }
  std::erase_if(names_, [](const auto& entry) { return !entry.second.asked; });
}

void BackgroundProbes::Work(std::shared_ptr<Shared> shared, IFileSystem& fileSystem, std::u16string lane) {
  std::unique_lock lock(shared->mutex);
  while (!shared->stopping) {
    const auto queue = shared->lanes.find(lane);
    if (queue == shared->lanes.end() || queue->second.empty()) {
      if (queue != shared->lanes.end()) shared->lanes.erase(queue);
      shared->served.erase(lane);
      const auto unserved = std::find_if(shared->lanes.begin(), shared->lanes.end(),
                                         [&](const auto& entry) { return !shared->served.contains(entry.first); });
      if (unserved == shared->lanes.end()) break;
      lane = unserved->first;
      shared->served.insert(lane);
      continue;
    }
    const Shared::Job job = std::move(queue->second.front());
    queue->second.pop_front();
    Shared::Result result;
    result.path = job.path;
    result.aboutNames = job.names;
    const std::shared_ptr<IFolderWatch> watch = shared->watch;
    lock.unlock();
    std::exception_ptr error;
    try {
      const ErrorModeGuard guard(fileSystem);
      if (job.names) {
        result.names = {NameOr(result.path, [&] { return fileSystem.GetShortPath(result.path); }),
                        NameOr(result.path, [&] { return fileSystem.GetLongPath(result.path); })};
      } else {
        result.directory = Answered([&] { return fileSystem.DirectoryExists(result.path); });
        result.found = result.directory || Answered([&] { return fileSystem.PathExists(result.path); });
        if (watch) result.folder = WatchFor(*watch, result.path);
      }
    } catch (...) {
      result.failed = true;
      error = std::current_exception();
    }
    lock.lock();
    if (shared->stopping) break;
    shared->results.push_back(std::move(result));
    if (error && !shared->error) shared->error = error;
    if (!shared->notified && shared->notify) {
      shared->notified = true;
      shared->notify();
    }
  }
  --shared->threads;
}

BackgroundProbes::Answer& BackgroundProbes::Use(std::u16string_view path) {
  auto found = answers_.find(path);
  if (found == answers_.end()) found = answers_.emplace(std::u16string(path), Answer{}).first;
  found->second.usedIn = generation_;
  return found->second;
}

void BackgroundProbes::Ask(std::u16string_view path, Answer& answer) {
  Enqueue(path, false);
  answer.asked = true;
  ++waiting_;
}

std::optional<PathNames> BackgroundProbes::Names(std::u16string_view path) {
  const auto found = names_.find(path);
  if (found != names_.end()) return found->second.names;
  if (names_.size() >= kMaxNames) std::erase_if(names_, [](const auto& entry) { return !entry.second.asked; });
  Enqueue(path, true);
  names_.emplace(std::u16string(path), NamesAnswer{true, std::nullopt});
  ++waiting_;
  return std::nullopt;
}

void BackgroundProbes::Enqueue(std::u16string_view path, bool names) {
  const std::u16string lane = LaneOf(path);
  const std::lock_guard lock(shared_->mutex);
  shared_->lanes[lane].push_back({std::u16string(path), names});
  // A thread that finds its lane empty takes any other lane: the path is
  // probed even when this one cannot start.
  StartThread(lane);
}

void BackgroundProbes::StartThread(const std::u16string& lane) {
  if (shared_->held || shared_->served.contains(lane) || shared_->threads >= kMaxThreads) return;
  std::thread thread(&BackgroundProbes::Work, shared_, std::ref(fileSystem_), lane);
  thread.detach();
  shared_->served.insert(lane);
  ++shared_->threads;
}

void BackgroundProbes::Hold() {
  const std::lock_guard lock(shared_->mutex);
  shared_->held = true;
}

void BackgroundProbes::Release() {
  const std::lock_guard lock(shared_->mutex);
  shared_->held = false;
  std::vector<std::u16string> waiting;
  for (const auto& [lane, jobs] : shared_->lanes) {
    if (!jobs.empty()) waiting.push_back(lane);
  }
  for (const std::u16string& lane : waiting) StartThread(lane);
}

std::optional<bool> BackgroundProbes::Missing(std::u16string_view path) {
  Answer& answer = Use(path);
  if (!answer.known) {
    if (!answer.asked) Ask(path, answer);
    return std::nullopt;
  }
  return !answer.directory && !answer.found;
}

std::optional<bool> BackgroundProbes::Directory(std::u16string_view path) {
  Answer& answer = Use(path);
  if (!answer.known) {
    if (!answer.asked) Ask(path, answer);
    return std::nullopt;
  }
  return answer.directory;
}

void BackgroundProbes::BeginTick() {
  RecheckChanged();
  Renew();
  Collect();
}

void BackgroundProbes::RecheckChanged() {
  if (!watch_) return;
  const std::vector<std::u16string> changed = watch_->TakeChanged();
  if (changed.empty()) return;
  const std::unordered_set<std::u16string_view, NameHash, SameNameEqual> folders(changed.begin(), changed.end());
  for (auto& [path, answer] : answers_) {
    if (answer.known && !answer.asked && !answer.folder.empty() && folders.contains(answer.folder)) Ask(path, answer);
  }
}

// Unwatched answers grown old are probed again, kRecheckBudget at a time.
void BackgroundProbes::Renew() {
  const TimePoint now = clock_();
  if (answers_.empty() || now - oldest_ < life_ || (renewedAt_ && now - *renewedAt_ < kRecheckPeriod)) return;
  renewedAt_ = now;
  oldest_ = TimePoint::max();
  int budget = kRecheckBudget;
  for (auto it = answers_.begin(); it != answers_.end();) {
    Answer& answer = it->second;
    if (answer.asked) {
      ++it;
    } else if (answer.usedIn != generation_) {
      // No pass since the last change asked for it: the path went.
      it = answers_.erase(it);
    } else {
      if (answer.known && answer.folder.empty()) {
        if (now - answer.answeredAt >= life_ && budget > 0) {
          Ask(it->first, answer);
          --budget;
        } else {
          oldest_ = std::min(oldest_, answer.answeredAt);
        }
      }
      ++it;
    }
  }
}

void BackgroundProbes::Collect() {
  std::vector<Shared::Result> results;
  std::exception_ptr error;
  {
    const std::lock_guard lock(shared_->mutex);
    results.swap(shared_->results);
    error = std::exchange(shared_->error, nullptr);
    shared_->notified = false;
  }
  const TimePoint now = clock_();
  bool changed = false;
  for (Shared::Result& result : results) {
    if (result.aboutNames) {
      const auto names = names_.find(result.path);
      if (names == names_.end() || !names->second.asked) continue;
      --waiting_;
      // Names that could not be had are asked for again at the next look.
      if (result.failed) {
        names_.erase(names);
      } else {
        names->second = {false, std::move(result.names)};
      }
      continue;
    }
    const auto found = answers_.find(result.path);
    if (found == answers_.end() || !found->second.asked) continue;
    Answer& answer = found->second;
    answer.asked = false;
    --waiting_;
    if (result.failed) {
      // A pass must ask again about a path it has no answer for.
      changed = changed || !answer.known;
      continue;
    }
    const bool differs = !answer.known || answer.directory != result.directory || answer.found != result.found;
    changed = changed || differs;
    if (differs) {
      // A folder made or gone may change the path's names too.
      if (const auto names = names_.find(result.path); names != names_.end() && !names->second.asked) {
        names_.erase(names);
      }
    }
    answer.known = true;
    answer.directory = result.directory;
    answer.found = result.found;
    answer.answeredAt = now;
    answer.folder = result.folder;
    if (answer.folder.empty()) oldest_ = std::min(oldest_, now);
  }
  if (changed) ++generation_;
  if (error) std::rethrow_exception(error);
}

}  // namespace zelkora
