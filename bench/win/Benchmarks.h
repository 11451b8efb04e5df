#pragma once
// Each measurement file registers its measurements here.
#include "win/Harness.h"

namespace zelkora::bench {

// verify_tick, raw_probes, load_trees, raw_enum, undo_bytes_per_step, tree_bytes.
void RegisterModelBenchmarks(Harness& harness);

}  // namespace zelkora::bench
