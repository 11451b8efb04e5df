#pragma once
// A small benchmark harness for what only Windows can measure. Each
// measurement runs several times; one line per measurement is printed,
// "BENCH <name> <median>", so that ratios can be taken within one run.
#include <functional>
#include <string>
#include <vector>

namespace zelkora::bench {

class Harness {
 public:
  // `run` performs one repetition; its wall time in nanoseconds is measured.
  void AddTimed(std::string name, std::function<void()> run, int repetitions = 7);
  // `measure` returns the figure itself (bytes, counts), printed as it is.
  void AddFigure(std::string name, std::function<double()> measure, int repetitions = 1);
  // Runs the measurements whose names contain `filter` (all when empty).
  int RunAll(const std::string& filter) const;

 private:
  struct Measurement {
    std::string name;
    std::function<double()> measure;
    int repetitions;
  };
  std::vector<Measurement> measurements_;
};

}  // namespace zelkora::bench
