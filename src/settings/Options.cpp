/*
 * TOptions keeps the settings, toolbar records and exclusion list in memory. Load reads them
 * through an IOptionsStore, and any value it cannot read takes its default. Save writes them back
 * in an order that depends on the mode, and writes nothing in read-only-media mode. OptionsModeOf
 * picks the mode from the state of the INI file. Each exclusion is stored as its name and an
 * integer of flags: StoredExclusions builds these from a TExclusions, and LoadExclusions turns
 * them back.
 */
#include "settings/Options.h"

namespace zelkora {
namespace {

// Stored exclusion flags: bit 0 "do not split", bit 1 "do not validate".
constexpr std::int32_t kNotSplit = 1;
// The bits record that a switch is off, so a stored 0 means both on.
constexpr std::int32_t kNotCheck = 2;
constexpr std::int32_t kToolbarRevision = 2000;

// Each is built once and passed by value to every read and write.
const OptionsSection kSettings = OptionsSection::Settings();
const OptionsSection kExclusions = OptionsSection::Exclusions();

}  // namespace

// Missing, and any value outside the enum, choose the registry.
OptionsMode OptionsModeOf(IniFileState ini) {
  switch (ini) {
    case IniFileState::Writable:
      return OptionsMode::Portable;
    case IniFileState::ReadOnly:
      return OptionsMode::ReadOnlyMedia;
    case IniFileState::Missing:
      break;
  }
  return OptionsMode::Registry;
}

TOptions::TOptions(OptionsMode mode, std::unique_ptr<IOptionsStore> store, std::int32_t freshId,
                   std::vector<ToolbarRecord> toolbars)
    : mode_(mode), store_(std::move(store)), freshId_(freshId), toolbars_(std::move(toolbars)) {}

ToolbarRecord* TOptions::FindToolbar(std::u16string_view name) {
  for (ToolbarRecord& record : toolbars_) {
    // The names must match exactly, letter case included. Without a match the result is nullptr.
    if (record.name == name) return &record;
  }
  return nullptr;
}

// Loading must not fail: any error of a single read gives its default.
std::int32_t TOptions::ReadInteger(OptionsSection section, std::u16string_view name, std::int32_t fallback) const {
  try {
    // value_or covers a value that is absent or no number. The catch covers a store that throws.
    return store_->ReadInteger(section, name).value_or(fallback);
  } catch (...) {
    return fallback;
  }
}

bool TOptions::ReadBool(OptionsSection section, std::u16string_view name, bool fallback) const {
  // Any nonzero number reads as true, so a stored 2 gives true.
  return ReadInteger(section, name, fallback ? 1 : 0) != 0;
}

std::u16string TOptions::ReadText(OptionsSection section, std::u16string_view name,
                                  std::u16string_view fallback) const {
  try {
    // The registry store gives nullopt for an empty text, so an empty "skin" there loads as
    // "Default". The INI store loads it as empty.
    return store_->ReadText(section, name).value_or(std::u16string(fallback));
  } catch (...) {
    return std::u16string(fallback);
  }
}

void TOptions::Load() {
  for (ToolbarRecord& record : toolbars_) {
    // The designed visibility is the default, so a toolbar with no record keeps it.
    record.visible = ReadBool(OptionsSection::Toolbar(record.name), u"Visible", record.visible);
  }
  // A fresh id is kept only if a later Save writes it.
  id = ReadInteger(kSettings, u"id", freshId_);
  onExitConfirmation = ReadBool(kSettings, u"onExitConfirmation", false);
  onDeleteConfirmation = ReadBool(kSettings, u"onDeleteConfirmation", false);
  checkForUpdates = ReadBool(kSettings, u"checkForUpdates", true);
  isAnimation = ReadBool(kSettings, u"isAnimation", true);
  left = ReadInteger(kSettings, u"left", -1);
  top = ReadInteger(kSettings, u"top", -1);
  width = ReadInteger(kSettings, u"width", -1);
  height = ReadInteger(kSettings, u"height", -1);
  informationHeight = ReadInteger(kSettings, u"informationHeight", -1);
  isMaximized = ReadBool(kSettings, u"isMaximized", false);
  showInformation = ReadBool(kSettings, u"showInformation", true);
  // The stored name is "showReadOnly", the same one SaveSettings writes.
  showReadonly = ReadBool(kSettings, u"showReadOnly", true);
  keepHistory = ReadBool(kSettings, u"keepHistory", true);
  skin = ReadText(kSettings, u"skin", u"Default");
  fLanguage = ReadText(kSettings, u"language", u"English");
  LoadExclusions();
}

void TOptions::LoadExclusions() {
  // Cleared first, so a second Load keeps nothing from the first.
  exclusions_.Clear();
  std::vector<StoredInteger> stored;
  try {
    stored = store_->ReadIntegers(kExclusions);
  } catch (...) {
    // If the section cannot be read, the list stays empty.
    return;
  }
  for (const StoredInteger& entry : stored) {
    // No variable has an empty name: such an entry is dropped.
    if (entry.name.empty()) continue;
    // A hand-edited INI file may name one variable twice in another letter
    // case, or twice in two copies of the section: the first entry wins and
    // loading goes on.
    if (exclusions_.ContainsKey(entry.name)) continue;
    // A value that is no number counts as 0, so both switches are on.
    const std::int32_t flags = entry.value.value_or(0);
    exclusions_.Add(entry.name, (flags & kNotSplit) == 0, (flags & kNotCheck) == 0);
  }
}

void TOptions::Save() {
  // The first write that throws ends Save, so this order decides what is already stored when one
  // fails. A mode outside the enum writes nothing.
  switch (mode_) {
    case OptionsMode::ReadOnlyMedia:
      return;
    case OptionsMode::Portable:
      SaveSettings();
      SaveToolbars();
      SaveExclusions();
      return;
    case OptionsMode::Registry:
      SaveSettings();
      SaveExclusions();
      SaveToolbars();
      return;
  }
}

void TOptions::SaveSettings() {
  IOptionsStore& store = *store_;
  store.WriteInteger(kSettings, u"onExitConfirmation", onExitConfirmation ? 1 : 0);
  store.WriteInteger(kSettings, u"onDeleteConfirmation", onDeleteConfirmation ? 1 : 0);
  store.WriteInteger(kSettings, u"checkForUpdates", checkForUpdates ? 1 : 0);
  store.WriteInteger(kSettings, u"isAnimation", isAnimation ? 1 : 0);
  store.WriteInteger(kSettings, u"showInformation", showInformation ? 1 : 0);
  store.WriteInteger(kSettings, u"showReadOnly", showReadonly ? 1 : 0);
  store.WriteInteger(kSettings, u"keepHistory", keepHistory ? 1 : 0);
  store.WriteText(kSettings, u"skin", skin);
  store.WriteInteger(kSettings, u"isMaximized", isMaximized ? 1 : 0);
  store.WriteInteger(kSettings, u"left", left);
  store.WriteInteger(kSettings, u"top", top);
  store.WriteInteger(kSettings, u"width", width);
  store.WriteInteger(kSettings, u"height", height);
  store.WriteInteger(kSettings, u"informationHeight", informationHeight);
  store.WriteText(kSettings, u"language", fLanguage);
  // The id is written last of the settings.
  store.WriteInteger(kSettings, u"id", id);
}

void TOptions::SaveToolbars() {
  for (const ToolbarRecord& record : toolbars_) {
    const OptionsSection section = OptionsSection::Toolbar(record.name);
    store_->WriteInteger(section, u"Rev", kToolbarRevision);
    store_->WriteInteger(section, u"Visible", record.visible ? 1 : 0);
    store_->WriteText(section, u"DockedTo", record.dock);
    // Both dock names take record.dock. The float position is always stored as 0.
    store_->WriteText(section, u"LastDock", record.dock);
    store_->WriteInteger(section, u"DockRow", record.dockRow);
    store_->WriteInteger(section, u"DockPos", record.dockPos);
    store_->WriteInteger(section, u"FloatLeft", 0);
    store_->WriteInteger(section, u"FloatTop", 0);
  }
}

std::vector<NamedInteger> StoredExclusions(const TExclusions& list) {
  std::vector<NamedInteger> stored;
  stored.reserve(list.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const TExclusion& entry = list.GetValue(i);
    // An entry that is not split but is checked gets 1; one neither split nor checked gets 3.
    stored.push_back({list.GetKey(i), (entry.isSplit() ? 0 : kNotSplit) | (entry.isCheck() ? 0 : kNotCheck)});
  }
  return stored;
}

// The whole section is replaced, so an exclusion missing from the list is removed from the store
// as well.
void TOptions::SaveExclusions() { store_->ReplaceIntegers(kExclusions, StoredExclusions(exclusions_)); }

}  // namespace zelkora
