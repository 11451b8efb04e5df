/*
 * Keeps a list of named measurements, each a callable that returns one number, and runs them in
 * the order they were added. AddTimed wraps its callable in a steady-clock timer, so timed runs
 * and plain figures share one shape. RunAll takes each measurement's median sample and prints it
 * on one line.
 */
#include "win/Harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

namespace zelkora::bench {

void Harness::AddTimed(std::string name, std::function<void()> run, int repetitions) {
  measurements_.push_back({std::move(name),
                           [run = std::move(run)] {
                             const auto start = std::chrono::steady_clock::now();
                             run();
                             const auto elapsed = std::chrono::steady_clock::now() - start;
                             return static_cast<double>(
                                 std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
                           },
                           repetitions});
}

void Harness::AddFigure(std::string name, std::function<double()> measure, int repetitions) {
  measurements_.push_back({std::move(name), std::move(measure), repetitions});
}

int Harness::RunAll(const std::string& filter) const {
  int failures = 0;
  for (const Measurement& m : measurements_) {
    if (!filter.empty() && m.name.find(filter) == std::string::npos) continue;
    try {
      std::vector<double> samples;
      for (int i = 0; i < m.repetitions; ++i) samples.push_back(m.measure());
      // Only the middle position is put in order. With the default 7 repetitions that is index 3,
      // the fourth smallest. With an even count such as 4 it is index 2, the upper of the two
      // middle samples.
      std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
      std::printf("BENCH %s %.0f\n", m.name.c_str(), samples[samples.size() / 2]);
    } catch (const std::exception& error) {
      std::printf("BENCH %s failed: %s\n", m.name.c_str(), error.what());
      ++failures;
    }
    std::fflush(stdout);
  }
  // The exit status is 1 if any measurement threw, otherwise 0.
  return failures == 0 ? 0 : 1;
}

}  // namespace zelkora::bench
