#include "platform/HiveWin.h"

#include "platform/RegKey.h"
#include "platform/Security.h"
#include "platform/WideText.h"

namespace zelkora::platform {

LONG LoadedUserHive::Load(std::wstring_view name, std::wstring_view file, std::unique_ptr<LoadedUserHive>& hive) {
  // Whether the token holds the privilege, the load itself tells.
  static_cast<void>(EnableProcessPrivilege(SE_RESTORE_NAME));
  const LONG result = LoadUserHive(name, file);
  if (result == ERROR_SUCCESS) hive = std::make_unique<LoadedUserHive>(std::wstring(name));
  return result;
}

LoadedUserHive::~LoadedUserHive() {
  // A refused unload leaves the hive to the system: nothing else can be done
  // on the way out.
  static_cast<void>(UnloadUserHive(name_));
}

std::unique_ptr<ILoadedHive> WinHiveLoader::Load(std::u16string_view name, std::u16string_view file) {
  std::unique_ptr<LoadedUserHive> hive;
  if (LoadedUserHive::Load(ToWide(name), ToWide(file), hive) != ERROR_SUCCESS) return nullptr;
  return hive;
}

}  // namespace zelkora::platform
