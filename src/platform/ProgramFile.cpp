#include "platform/ProgramFile.h"

#include <windows.h>

#include "platform/WideText.h"

namespace zelkora::platform {

std::u16string ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return ToUtf16(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace zelkora::platform
