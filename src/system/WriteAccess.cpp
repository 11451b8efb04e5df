#include "system/WriteAccess.h"

#include <memory>

#include "system/Registry.h"

namespace zelkora {

bool ProbeSystemWriteAccess(IRegistry& registry) {
  constexpr std::u16string_view kSessionManager = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
  constexpr std::u16string_view kProbeValue = u"check_for_admin_access";
  std::unique_ptr<IRegistryKey> key;
  try {
    key = registry.Create(RegRoot::LocalMachine, kSessionManager);
    if (!key) return false;
    key->WriteDword(kProbeValue, 1);
    key->DeleteValue(kProbeValue);
    return true;
  } catch (...) {
    // A write that failed half-way or a delete that failed must not leave the
    // value in the system's key: one more try, and no access either way.
    if (key) {
      try {
        key->DeleteValue(kProbeValue);
      } catch (...) {
        // Nothing more can be done without access.
      }
    }
    return false;
  }
}

bool WriteAccessCheck::HasWriteAccess() {
  if (!answer_) answer_ = ProbeSystemWriteAccess(registry_);
  return *answer_;
}

}  // namespace zelkora
