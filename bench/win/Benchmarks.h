#pragma once
// Each measurement file registers its measurements here.
#include "win/Harness.h"

namespace zelkora::bench {

// zelkora.exe -A against reg.exe add, as whole processes.
void AddCliBenchmarks(Harness& harness);
// verify_tick, verify_tick_idle, verify_idle_second, raw_probes, load_trees, raw_enum, undo_bytes_per_step, tree_bytes.
void AddModelBenchmarks(Harness& harness);
// verify_tick_chain, verify_tick_flat, expand_262k.
void AddHeavyBenchmarks(Harness& harness);
// zelkora.exe from start to its first idle, and reading the same keys bare.
void AddStartupBenchmarks(Harness& harness);
// exclusions_store_20000 against ini_write_raw_20000.
void AddSettingsBenchmarks(Harness& harness);
// idle_cpu_3000 against idle_cpu_20 (and idle_cpu_3000_unwatched): the window left alone.
void AddIdleBenchmarks(Harness& harness);
// stuck_probe_input(_worst): the window's median and slowest answer while a probe is stuck.
void AddProbeBenchmarks(Harness& harness);
// which_lookup against which_raw_probes, over a PATH of 3,000 directories.
void AddWhichBenchmarks(Harness& harness);

}  // namespace zelkora::bench
