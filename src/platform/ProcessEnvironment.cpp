#include "platform/ProcessEnvironment.h"

#include <windows.h>

#include <vector>

#include "platform/WideText.h"

namespace zelkora::platform {

std::u16string ReadProcessVariable(std::u16string_view name) {
  const std::wstring wideName = ToWide(name);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return AsUtf16(buffer.data());
    buffer.resize(length);
  }
}

std::u16string CurrentUserName() {
  std::vector<wchar_t> name(257, L'\0');
  auto size = static_cast<DWORD>(name.size());
  if (!GetUserNameW(name.data(), &size)) return {};
  return ToUtf16(name.data());
}

}  // namespace zelkora::platform
