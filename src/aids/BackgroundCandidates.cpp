#include "aids/BackgroundCandidates.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace zelkora {
namespace {

constexpr std::size_t kKeptAnswers = 16;
// Long enough for the popup to take an answer that came late.
constexpr std::chrono::seconds kAnswerLife{2};

}  // namespace

struct BackgroundCandidates::Shared {
  explicit Shared(IFileSystem& system, Notify told) : fileSystem(system), notify(std::move(told)) {}
  IFileSystem& fileSystem;
  std::mutex mutex;
  std::condition_variable answered;
  Notify notify;
  std::set<std::u16string> listing;  // prefixes under way
  std::optional<std::u16string> wanted;  // asked for while all listings ran
  // The latest answers, oldest first: a later one must not push out the
  // one a caller waits for.
  struct Listed {
    std::u16string prefix;
    std::vector<PathCandidate> candidates;
    std::chrono::steady_clock::time_point at;
  };
  std::deque<Listed> answers;
  // An answer no older than kAnswerLife: the folder may have changed since.
  const std::vector<PathCandidate>* Answer(std::u16string_view prefix) const {
    const auto now = std::chrono::steady_clock::now();
    for (const Listed& listed : answers) {
      if (listed.prefix == prefix && now - listed.at <= kAnswerLife) return &listed.candidates;
    }
    return nullptr;
  }
};

BackgroundCandidates::BackgroundCandidates(IFileSystem& fileSystem, Notify notify)
    : shared_(std::make_shared<Shared>(fileSystem, std::move(notify))) {}

BackgroundCandidates::~BackgroundCandidates() {
  const std::lock_guard lock(shared_->mutex);
  shared_->notify = nullptr;
}

// Under the mutex.
void BackgroundCandidates::Start(const std::shared_ptr<Shared>& shared, std::u16string prefix) {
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
      std::erase_if(shared->answers, [&](const Shared::Listed& listed) { return listed.prefix == prefix; });
      shared->answers.push_back({prefix, std::move(candidates), std::chrono::steady_clock::now()});
      if (shared->answers.size() > kKeptAnswers) shared->answers.pop_front();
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

std::optional<std::vector<PathCandidate>> BackgroundCandidates::For(std::u16string_view prefix,
                                                                     std::chrono::milliseconds wait) {
  std::unique_lock lock(shared_->mutex);
  const auto known = [&] { return shared_->Answer(prefix) != nullptr; };
  if (!known() && !shared_->listing.contains(std::u16string(prefix))) {
    if (static_cast<int>(shared_->listing.size()) < kMaxListings) {
      Start(shared_, std::u16string(prefix));
    } else {
      shared_->wanted = std::u16string(prefix);
    }
  }
  if (!shared_->answered.wait_for(lock, wait, known)) return std::nullopt;
  return *shared_->Answer(prefix);
}

}  // namespace zelkora
