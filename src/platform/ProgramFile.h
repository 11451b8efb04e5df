#pragma once
// The full path of this program's file, of any length; empty when the
// system cannot say.
#include <string>

namespace zelkora::platform {

std::wstring ProgramFilePath();

}  // namespace zelkora::platform
