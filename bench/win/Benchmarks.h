#pragma once
// Each measurement file registers its measurements here.
#include "win/Harness.h"

namespace zelkora::bench {

}  // namespace zelkora::bench
