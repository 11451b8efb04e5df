#pragma once
// Starting a program file with administrator rights.
#include <windows.h>

#include <string_view>

namespace zelkora::platform {

// Starts `file` without parameters through the shell's "runas" verb, which
// asks the user for consent; `owner` owns that prompt. Returns only when the
// start is done: true when the program was started, false when it was
// refused or failed.
[[nodiscard]] bool RunElevated(std::u16string_view file, HWND owner);

}  // namespace zelkora::platform
