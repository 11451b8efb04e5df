#pragma once
// The options in an INI file: the section "Zelkora", the section
// "Exclusions" and one section "Toolbars_<name>" per toolbar. Numbers are
// decimal text. The names of a whole section's values come from the user,
// so they are stored escaped where the INI syntax cannot hold them
// (EscapeIniKey).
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
  std::vector<StoredInteger> ReadIntegers(OptionsSection section) const override;
  void WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) override;
  void WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) override;
  void ReplaceIntegers(OptionsSection section, const std::vector<NamedInteger>& values) override;

 private:
  std::unique_ptr<IIniFile> file_;
};

}  // namespace zelkora
