// Background jobs whose latest answer the asking thread takes: a replaced
// job's answer is never taken, and nobody waits for a job that hangs.
#include "base/LatestJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace zelkora::testing {
namespace {

using namespace std::chrono_literals;

// Waits for the next notification, or gives up after a few seconds.
class Told {
 public:
  void operator()() { ++count_; }
  bool WaitFor(int count, std::chrono::milliseconds limit = 5s) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (count_ < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return count_ >= count;
  }

 private:
  std::atomic<int> count_{0};
};

TEST(LatestJob, OnlyTheLatestJobsAnswerIsTakenAndAThrowingJobAnswersTheDefault) {
  auto told = std::make_shared<Told>();
  LatestJob<std::string> job([told] { (*told)(); });
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();

  ASSERT_TRUE(job.Start([released](std::stop_token) {
    released.wait();
    return std::string("replaced");
  }));
  ASSERT_TRUE(job.Start([](std::stop_token) { return std::string("latest"); }));
  ASSERT_TRUE(told->WaitFor(1));
  EXPECT_TRUE(job.Running());
  EXPECT_EQ(job.Take(), "latest");
  EXPECT_FALSE(job.Running());
  release->set_value();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(job.Take(), std::nullopt) << "the replaced job's answer is dropped";

  ASSERT_TRUE(job.Start([](std::stop_token) -> std::string { throw std::runtime_error("no"); }));
  ASSERT_TRUE(told->WaitFor(2));
  EXPECT_EQ(job.Take(), "");
}

TEST(LatestJob, AHangingJobIsAskedToStopAndHoldsUpNeitherCancelNorTheEnd) {
  auto told = std::make_shared<Told>();
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  {
    LatestJob<int> job([told] { (*told)(); });
    ASSERT_TRUE(job.Start([stopped, released](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      stopped->store(true);
      released.wait();  // stuck, as on an unreachable share
      return 1;
    }));
    job.Cancel();
    EXPECT_FALSE(job.Running());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!stopped->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(stopped->load());
  }
  // The job ends after its owner: nobody is told.
  release->set_value();
  EXPECT_FALSE(told->WaitFor(1, 100ms));
}

}  // namespace
}  // namespace zelkora::testing
