#include "aids/BackgroundCandidates.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace zelkora {

struct TBackgroundCandidates::Shared {
  explicit Shared(IFileSystem& system, Notify told) : fileSystem(system), notify(std::move(told)) {}
  IFileSystem& fileSystem;
  std::mutex mutex;
  std::condition_variable answered;
  Notify notify;
  std::set<std::u16string> listing;  // prefixes under way
  std::optional<std::u16string> wanted;  // asked for while all listings ran
  // The latest answer.
  std::u16string answerPrefix;
  std::optional<std::vector<PathCandidate>> answer;
};

TBackgroundCandidates::TBackgroundCandidates(IFileSystem& fileSystem, Notify notify)
    : shared_(std::make_shared<Shared>(fileSystem, std::move(notify))) {}

TBackgroundCandidates::~TBackgroundCandidates() {
  const std::lock_guard lock(shared_->mutex);
  shared_->notify = nullptr;
}

// Under the mutex.
void TBackgroundCandidates::Start(const std::shared_ptr<Shared>& shared, std::u16string prefix) {
  shared->listing.insert(prefix);
  try {
    std::thread([shared, prefix] {
      std::vector<PathCandidate> candidates;
      try {
        candidates = PathCandidates(shared->fileSystem, prefix);
      } catch (const std::exception&) {
        // A drive that fails offers nothing.
      }
      std::unique_lock lock(shared->mutex);
      shared->listing.erase(prefix);
      shared->answerPrefix = prefix;
      shared->answer = std::move(candidates);
      if (shared->wanted && *shared->wanted != prefix && !shared->listing.contains(*shared->wanted)) {
        Start(shared, *shared->wanted);
      }
      shared->wanted.reset();
      shared->answered.notify_all();
      const Notify notify = shared->notify;
      lock.unlock();
      if (notify) notify();
    }).detach();
  } catch (const std::exception&) {
    // No thread to list with: nothing is offered.
    shared->listing.erase(prefix);
  }
}

std::optional<std::vector<PathCandidate>> TBackgroundCandidates::For(std::u16string_view prefix,
                                                                     std::chrono::milliseconds wait) {
  std::unique_lock lock(shared_->mutex);
  const auto known = [&] { return shared_->answer && shared_->answerPrefix == prefix; };
  if (!known() && !shared_->listing.contains(std::u16string(prefix))) {
    if (static_cast<int>(shared_->listing.size()) < kMaxListings) {
      Start(shared_, std::u16string(prefix));
    } else {
      shared_->wanted = std::u16string(prefix);
    }
  }
  if (!shared_->answered.wait_for(lock, wait, known)) return std::nullopt;
  return shared_->answer;
}

}  // namespace zelkora
