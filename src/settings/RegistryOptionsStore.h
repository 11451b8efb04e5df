#pragma once
// The options under HKEY_CURRENT_USER "Software\Zelkora": settings as its
// values, the exclusions in its subkey "Exclusions", each toolbar in a
// subkey named after it. Numbers are REG_DWORD, texts REG_SZ; a value of
// another type reads as missing.
#include <memory>

#include "settings/OptionsStore.h"
#include "system/Registry.h"

namespace zelkora {

class RegistryOptionsStore final : public IOptionsStore {
 public:
  static constexpr std::u16string_view kKey = u"Software\\Zelkora";

  // `key` below HKEY_CURRENT_USER; tests pass a scratch key.
  explicit RegistryOptionsStore(IRegistry& registry, std::u16string key = std::u16string(kKey))
      : registry_(registry), key_(std::move(key)) {}

  std::optional<std::int32_t> ReadInteger(OptionsSection section, std::u16string_view name) const override;
  std::optional<std::u16string> ReadText(OptionsSection section, std::u16string_view name) const override;
  std::vector<StoredInteger> ReadIntegers(OptionsSection section) const override;
  void WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) override;
  void WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) override;
  // The registry writes one value at a time: the new values go in first and
  // the values left over go after, so an interrupted save loses no entry.
  void ReplaceIntegers(OptionsSection section, const std::vector<NamedInteger>& values) override;

 private:
  // Read access only: loading never creates the key.
  std::unique_ptr<IRegistryKey> OpenForRead(OptionsSection section) const;
  std::u16string KeyPath(OptionsSection section) const;

  IRegistry& registry_;
  std::u16string key_;
};

}  // namespace zelkora
