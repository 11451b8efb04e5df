// zelkora-bench.exe [filter]: runs the Windows measurements.
#include <windows.h>

#include <string>

#include "win/Benchmarks.h"

// All groups are registered on one harness before RunAll runs them, and the value RunAll returns
// becomes the process's exit code.
int wmain(int argc, wchar_t** argv) {
  zelkora::bench::Harness harness;
  zelkora::bench::AddCliBenchmarks(harness);
  zelkora::bench::AddModelBenchmarks(harness);
  zelkora::bench::AddHeavyBenchmarks(harness);
  zelkora::bench::AddStartupBenchmarks(harness);
  zelkora::bench::AddSettingsBenchmarks(harness);
  zelkora::bench::AddWhichBenchmarks(harness);
  zelkora::bench::AddProbeBenchmarks(harness);
  zelkora::bench::AddIdleBenchmarks(harness);
  std::string filter;
  if (argc > 1) {
    // The first argument becomes the filter, each wide character cast to char; without an argument
    // the filter stays empty.
    for (const wchar_t* c = argv[1]; *c != L'\0'; ++c) filter.push_back(static_cast<char>(*c));
  }
  return harness.RunAll(filter);
}
