#pragma once
// Moved to kit/: this name stays only until aids/WhichView.cpp includes
// kit/UnexpectedError.h itself.
#include "kit/UnexpectedError.h"
