#pragma once
// Moved to kit/: this name stays only until aids/WhichView.cpp includes
// kit/Dpi.h itself.
#include "kit/Dpi.h"
