/*
 * Reads the DWORD DisableUpdateCheck from two HKLM keys; a non-zero value under either one turns
 * off the update check at start.
 */
#include "platform/UpdatePolicy.h"

#include <windows.h>

namespace zelkora::platform {
namespace {

// RRF_RT_REG_DWORD makes a value of any other type fail, which counts as not disabled.
bool Disabled(const wchar_t* key) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, key, L"DisableUpdateCheck", RRF_RT_REG_DWORD, nullptr,
                                      &value, &size);
  return status == ERROR_SUCCESS && value != 0;
}

}  // namespace

bool UpdateCheckAtStartAllowed() {
  return !Disabled(L"Software\\Policies\\Zelkora") && !Disabled(L"Software\\Zelkora");
}

}  // namespace zelkora::platform
