#pragma once
// TOptions: the program's own settings for one run, the exclusion list and
// the toolbar records. Where they live is decided once, before the options
// are made (OptionsModeOf), and never changes during the run:
//   portable         an INI file beside the program, read and written;
//   read-only media  that INI file is read-only: read, never written;
//   registry         no INI file: HKEY_CURRENT_USER "Software\Zelkora".
//
// Failures: Load never fails; every value that cannot be read takes its
// default. Save throws the store's error at the first write that fails;
// what was written before stays written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Exclusions.h"
#include "settings/OptionsMode.h"
#include "settings/OptionsStore.h"

namespace zelkora {

// One toolbar's record. Toolbars stay in their designed dock and row, so
// only the visibility is taken back at start-up; the dock values are kept
// for the record's readers.
struct ToolbarRecord {
  std::u16string name;  // component name: "tbMain"
  bool visible = true;
  std::u16string dock;  // "tbxDockToolbar"
  std::int32_t dockRow = 0;
  std::int32_t dockPos = 0;
};

// The entries of `list` in its sorted order, with their stored flags.
std::vector<NamedInteger> StoredExclusions(const TExclusions& list);

class TOptions {
 public:
  // `freshId` becomes `id` when none is stored: the seconds since 1970 in
  // local time at loading. `toolbars` are the window's toolbars with their
  // designed records.
  TOptions(OptionsMode mode, std::unique_ptr<IOptionsStore> store, std::int32_t freshId,
           std::vector<ToolbarRecord> toolbars);
  TOptions(const TOptions&) = delete;
  TOptions& operator=(const TOptions&) = delete;

  void Load();
  // Writes everything to the store; nothing in read-only-media mode.
  void Save();

  TExclusions& GetExclusions() { return exclusions_; }
  const TExclusions& GetExclusions() const { return exclusions_; }
  bool isUSB() const { return mode_ == OptionsMode::Portable; }
  bool isCD() const { return mode_ == OptionsMode::ReadOnlyMedia; }
  OptionsMode mode() const { return mode_; }
  const std::u16string& language() const { return fLanguage; }
  void setLanguage(std::u16string value) { fLanguage = std::move(value); }

  ToolbarRecord* FindToolbar(std::u16string_view name);

  bool onExitConfirmation = false;
  bool onDeleteConfirmation = false;
  bool isAnimation = true;
  bool checkForUpdates = true;
  bool showInformation = true;
  bool showReadonly = true;
  // Each save first keeps what it overwrites in the history folder.
  bool keepHistory = true;
  std::u16string skin = u"Default";
  // The restored rectangle of the main window; -1: none stored.
  std::int32_t left = -1;
  std::int32_t top = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  // The information panel's height in pixels, kept with the rectangle; -1:
  // the designed height.
  std::int32_t informationHeight = -1;
  bool isMaximized = false;
  std::int32_t id = 0;

 private:
  std::int32_t ReadInteger(OptionsSection section, std::u16string_view name, std::int32_t fallback) const;
  bool ReadBool(OptionsSection section, std::u16string_view name, bool fallback) const;
  std::u16string ReadText(OptionsSection section, std::u16string_view name, std::u16string_view fallback) const;
  void LoadExclusions();
  void SaveSettings();
  void SaveToolbars();
  void SaveExclusions();

  OptionsMode mode_;
  std::unique_ptr<IOptionsStore> store_;
  std::int32_t freshId_;
  std::vector<ToolbarRecord> toolbars_;
  TExclusions exclusions_;
  std::u16string fLanguage = u"English";
};

}  // namespace zelkora
