#pragma once
// Loading a user's registry hive under HKEY_USERS. A loaded hive is held by
// one owner, which unloads it when it goes, so that the user can log on
// again while the program runs and after it ends.
#include <memory>
#include <string_view>

namespace zelkora {

// Unloads its hive when destroyed; an unload the system refuses is dropped.
class ILoadedHive {
 public:
  virtual ~ILoadedHive() = default;
};

class IHiveLoader {
 public:
  virtual ~IHiveLoader() = default;
  // Enables the restore privilege and loads `file` as the key `name` of
  // HKEY_USERS; nullptr when the system refuses.
  [[nodiscard]] virtual std::unique_ptr<ILoadedHive> Load(std::u16string_view name, std::u16string_view file) = 0;
};

}  // namespace zelkora
