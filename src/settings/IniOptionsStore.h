#pragma once
// The options in an INI file: the section "Zelkora", the section
// "Exclusions" and one section "Toolbars_<name>" per toolbar. Numbers are
// decimal text.
#include <memory>
#include <optional>

#include "settings/IniFile.h"
#include "settings/OptionsStore.h"

namespace zelkora {

// Decimal text with an optional sign that fits 32 bits; nullopt otherwise.
std::optional<std::int32_t> ParseInteger(std::u16string_view text);

class IniOptionsStore final : public IOptionsStore {
 public:
  explicit IniOptionsStore(std::unique_ptr<IIniFile> file) : file_(std::move(file)) {}

  std::optional<std::int32_t> ReadInteger(OptionsSection section, std::u16string_view name) const override;
  std::optional<std::u16string> ReadText(OptionsSection section, std::u16string_view name) const override;
  std::vector<std::u16string> Names(OptionsSection section) const override;
  void WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) override;
  void WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) override;
  void ClearSection(OptionsSection section) override;

 private:
  std::unique_ptr<IIniFile> file_;
};

}  // namespace zelkora
