#pragma once
// Moved to base/: this name stays only until aids/WhichView.cpp includes
// base/TextServices.h itself.
#include "base/TextServices.h"
