/*
 * Maps each options section onto a registry key below key_ under HKEY_CURRENT_USER. Reads open the
 * key for reading and give nullopt or an empty list when the key or value is missing. Writes
 * create the key as needed. Integers are stored as DWORD bit patterns. ReplaceIntegers works in
 * three passes over one created key: it removes respelled names, writes the new values, then
 * deletes the leftovers.
 */
#include "settings/RegistryOptionsStore.h"

#include <unordered_map>

#include "base/TextServices.h"

namespace zelkora {

// With key_ "Software\Zelkora", toolbar "tbMain" maps to "Software\Zelkora\tbMain". Settings, and
// any kind outside the enum, use key_ itself.
std::u16string RegistryOptionsStore::KeyPath(OptionsSection section) const {
  switch (section.kind) {
    case OptionsSection::Kind::Exclusions:
      return key_ + u"\\Exclusions";
    case OptionsSection::Kind::Toolbar:
      return key_ + u"\\" + std::u16string(section.toolbar);
    case OptionsSection::Kind::Settings:
      break;
  }
  return key_;
}

std::unique_ptr<IRegistryKey> RegistryOptionsStore::OpenForRead(OptionsSection section) const {
  return registry_.Open(RegRoot::CurrentUser, KeyPath(section), RegAccess::Read);
}

std::optional<std::int32_t> RegistryOptionsStore::ReadInteger(OptionsSection section,
                                                              std::u16string_view name) const {
  const auto key = OpenForRead(section);
  if (!key) return std::nullopt;
  const std::optional<std::uint32_t> value = key->ReadDword(name);
  if (!value) return std::nullopt;
  // The bits are reinterpreted, so DWORD 0xFFFFFFFF reads as -1, the value WriteInteger's cast
  // stores for -1.
  return static_cast<std::int32_t>(*value);
}

std::optional<std::u16string> RegistryOptionsStore::ReadText(OptionsSection section, std::u16string_view name) const {
  const auto key = OpenForRead(section);
  if (!key) return std::nullopt;
  std::optional<std::u16string> text = key->ReadText(name);
  // An empty text counts as missing, so the caller's default applies.
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::vector<StoredInteger> RegistryOptionsStore::ReadIntegers(OptionsSection section) const {
  const auto key = OpenForRead(section);
  if (!key) return {};
  std::vector<StoredInteger> values;
  for (std::u16string& name : key->ValueNames()) {
    const std::optional<std::uint32_t> value = key->ReadDword(name);
    // A value of another type keeps its name but gets nullopt.
    values.push_back({std::move(name), value ? std::optional(static_cast<std::int32_t>(*value)) : std::nullopt});
  }
  return values;
}

void RegistryOptionsStore::WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) {
  // Each write opens or creates the key anew.
  registry_.Create(RegRoot::CurrentUser, KeyPath(section))->WriteDword(name, static_cast<std::uint32_t>(value));
}

void RegistryOptionsStore::WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) {
  registry_.Create(RegRoot::CurrentUser, KeyPath(section))->WriteText(name, text, RegType::String);
}

void RegistryOptionsStore::ReplaceIntegers(OptionsSection section, const std::vector<NamedInteger>& values) {
  const auto key = registry_.Create(RegRoot::CurrentUser, KeyPath(section));
  const std::vector<std::u16string> before = key->ValueNames();
  // The registry's own rule for the same value name.
  std::unordered_map<std::u16string, std::u16string_view> spellings;
  spellings.reserve(values.size());
  // Names are keyed by their folded form, so a stored value can be matched to a new name in any
  // letter case.
  for (const NamedInteger& value : values) spellings.emplace(FoldName(value.name), value.name);
  // Writing over a value keeps its old spelling: one respelled in letter
  // case goes first.
  for (const std::u16string& name : before) {
    const auto it = spellings.find(FoldName(name));
    // If "path" is stored and "PATH" is written, "path" is deleted first so that the new spelling
    // is the one kept.
    if (it != spellings.end() && it->second != name) key->DeleteValue(name);
  }
  // Every new value is written before any leftover goes.
  for (const NamedInteger& value : values) key->WriteDword(value.name, static_cast<std::uint32_t>(value.value));
  for (const std::u16string& name : before) {
    // A stored name whose folded form is not among the new names is removed.
    if (!spellings.contains(FoldName(name))) key->DeleteValue(name);
  }
}

}  // namespace zelkora
