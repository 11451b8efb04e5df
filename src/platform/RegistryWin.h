#pragma once
// The core's registry interface over Win32 (RegKey).
//
// Open gives nullptr when the key cannot be opened; writing, creating,
// deleting and loading a hive throw RegistryError carrying the Win32 error
// code. ReadText gives nullopt for a value that is not REG_SZ or
// REG_EXPAND_SZ; a listing that fails gives an empty list.
#include "system/Registry.h"

namespace zelkora::platform {

class WinRegistry final : public IRegistry {
 public:
  [[nodiscard]] std::unique_ptr<IRegistryKey> Open(RegRoot root, std::u16string_view path,
                                                   RegAccess access) override;
  [[nodiscard]] std::unique_ptr<IRegistryKey> Create(RegRoot root, std::u16string_view path) override;
  void DeleteKeyTree(RegRoot root, std::u16string_view path) override;
  void LoadHive(std::u16string_view name, std::u16string_view file) override;
};

}  // namespace zelkora::platform
