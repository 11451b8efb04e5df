#pragma once
// A hive file loaded as a key of HKEY_USERS, owned: the owner unloads it
// (RegUnLoadKey) when it goes. Loading enables the restore privilege first;
// unloading needs every key of the hive closed.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "system/Hives.h"

namespace zelkora::platform {

class LoadedUserHive final : public ILoadedHive {
 public:
  // The Win32 error of RegLoadKey (ERROR_SUCCESS when loaded); `hive` is not
  // touched on failure.
  [[nodiscard]] static LONG Load(std::wstring_view name, std::wstring_view file,
                                 std::unique_ptr<LoadedUserHive>& hive);
  // Takes over the hive loaded as `name`.
  explicit LoadedUserHive(std::wstring name) : name_(std::move(name)) {}
  ~LoadedUserHive() override;
  LoadedUserHive(const LoadedUserHive&) = delete;
  LoadedUserHive& operator=(const LoadedUserHive&) = delete;

  const std::wstring& Name() const { return name_; }

 private:
  std::wstring name_;
};

class WinHiveLoader final : public IHiveLoader {
 public:
  [[nodiscard]] std::unique_ptr<ILoadedHive> Load(std::u16string_view name, std::u16string_view file) override;
};

}  // namespace zelkora::platform
