#include "platform/Elevation.h"

#include <shellapi.h>

#include <string>

#include "platform/WideText.h"

namespace zelkora::platform {

bool RunElevated(std::u16string_view file, HWND owner) {
  if (file.empty()) return false;
  const std::wstring wideFile = ToWide(file);
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof(execute);
  // No error boxes of the shell's own; synchronous, so that the answer is
  // known before the caller ends.
  execute.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  execute.hwnd = owner;
  execute.lpVerb = L"runas";
  execute.lpFile = wideFile.c_str();
  execute.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&execute) != FALSE;
}

}  // namespace zelkora::platform
