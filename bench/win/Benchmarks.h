#pragma once
// Each measurement file registers its measurements here.
#include "win/Harness.h"

namespace zelkora::bench {

// zelkora.exe -A against reg.exe add, as whole processes.
void AddCliBenchmarks(Harness& harness);

}  // namespace zelkora::bench
