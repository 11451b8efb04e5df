#pragma once
// The full path of this program's own file.
#include <string>

namespace zelkora::platform {

// Of any length; empty when the system cannot say.
std::u16string ProgramFilePath();

}  // namespace zelkora::platform
