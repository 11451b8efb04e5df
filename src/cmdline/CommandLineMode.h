#pragma once
// The start of the window-less mode, taken before anything else of the
// program exists.
#include <windows.h>

#include <optional>

namespace zelkora::ui {

// Runs the mode for the raw command line of the process. Without parameters
// it answers nullopt and the normal start goes on; otherwise the answer is
// the process's exit code.
std::optional<int> RunCommandLineMode(const wchar_t* commandLine);

}  // namespace zelkora::ui
