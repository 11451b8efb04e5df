#include "system/WriteAccess.h"

#include <memory>

#include "system/Registry.h"

namespace zelkora {

bool ProbeSystemWriteAccess(IRegistry& registry) {
  constexpr std::u16string_view kSessionManager = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
  constexpr std::u16string_view kProbeValue = u"check_for_admin_access";
  try {
    std::unique_ptr<IRegistryKey> key = registry.Create(RegRoot::LocalMachine, kSessionManager);
    if (!key) return false;
    key->WriteDword(kProbeValue, 1);
    key->DeleteValue(kProbeValue);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace zelkora
