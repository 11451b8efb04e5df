#include "settings/RegistryOptionsStore.h"

namespace zelkora {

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
  return static_cast<std::int32_t>(*value);
}

std::optional<std::u16string> RegistryOptionsStore::ReadText(OptionsSection section, std::u16string_view name) const {
  const auto key = OpenForRead(section);
  if (!key) return std::nullopt;
  std::optional<std::u16string> text = key->ReadText(name);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::vector<std::u16string> RegistryOptionsStore::Names(OptionsSection section) const {
  const auto key = OpenForRead(section);
  if (!key) return {};
  return key->ValueNames();
}

void RegistryOptionsStore::WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) {
  registry_.Create(RegRoot::CurrentUser, KeyPath(section))->WriteDword(name, static_cast<std::uint32_t>(value));
}

void RegistryOptionsStore::WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) {
  registry_.Create(RegRoot::CurrentUser, KeyPath(section))->WriteText(name, text, RegType::String);
}

void RegistryOptionsStore::ClearSection(OptionsSection section) {
  const std::u16string path = KeyPath(section);
  registry_.DeleteKeyTree(RegRoot::CurrentUser, path);
  (void)registry_.Create(RegRoot::CurrentUser, path);
}

}  // namespace zelkora
