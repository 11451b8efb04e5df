#pragma once
// A job run on a thread of its own whose answer the asking thread collects
// later: a page's search, a download. Only the latest job counts: starting
// one drops the one before (asked to stop, its answer thrown away when it
// comes). Nothing ever waits for a job's thread, so a job stuck on a slow
// drive or server holds up no one, not even the end of the program;
// whatever a job uses must therefore live as long as it may run (give it
// shared ownership, or use what lives until the process ends).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

namespace zelkora {

template <typename Result>
class LatestJob {
 public:
  // Called on the job's thread when an answer waits to be taken; it must
  // not block (post a message, set an event).
  using Notify = std::function<void()>;
  // `work` must not wait on the asking thread. What it throws counts as a
  // default answer.
  using Work = std::function<Result(std::stop_token)>;

  explicit LatestJob(Notify notify) : shared_(std::make_shared<Shared>()) { shared_->notify = std::move(notify); }
  // A job still under way is asked to stop and tells no one.
  ~LatestJob() {
    Cancel();
    const std::lock_guard lock(shared_->mutex);
    shared_->notify = nullptr;
  }
  LatestJob(const LatestJob&) = delete;
  LatestJob& operator=(const LatestJob&) = delete;

  // Runs `work` in place of the job before. False, and nothing running,
  // when no thread can be made.
  bool Start(Work work) {
    Cancel();
    std::uint64_t ticket = 0;
    {
      const std::lock_guard lock(shared_->mutex);
      ticket = shared_->ticket;
    }
    try {
      std::thread([shared = shared_, ticket, stop = stop_.get_token(), work = std::move(work)] {
        Result result{};
        try {
          result = work(stop);
        } catch (...) {
          result = Result{};
        }
        std::unique_lock lock(shared->mutex);
        if (ticket != shared->ticket) return;
        shared->answer = std::move(result);
        const Notify notify = shared->notify;
        lock.unlock();
        if (notify) notify();
      }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    running_ = true;
    return true;
  }

  // Drops the job under way, if any: its answer will not be taken.
  void Cancel() {
    stop_.request_stop();
    stop_ = std::stop_source();
    const std::lock_guard lock(shared_->mutex);
    ++shared_->ticket;
    shared_->answer.reset();
    running_ = false;
  }

  // The latest job's answer, once it has come; nullopt before.
  std::optional<Result> Take() {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->answer) return std::nullopt;
    running_ = false;
    return std::exchange(shared_->answer, std::nullopt);
  }

  // A job was started whose answer has not been taken.
  bool Running() const { return running_; }

 private:
  struct Shared {
    std::mutex mutex;
    std::uint64_t ticket = 0;  // of the job whose answer is wanted
    std::optional<Result> answer;
    Notify notify;
  };

  std::shared_ptr<Shared> shared_;
  std::stop_source stop_;
  bool running_ = false;
};

}  // namespace zelkora
