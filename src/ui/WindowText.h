#pragma once
// Moved to kit/: this name stays only until aids/WhichView.cpp includes
// kit/WindowText.h itself.
#include "kit/WindowText.h"
