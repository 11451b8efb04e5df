#pragma once
// What the main window works with: the real system in the program, doubles
// in the tests.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/FileSystem.h"
#include "base/Prompts.h"
#include "i18n/LanguageSelection.h"
#include "model/FolderWatch.h"
#include "system/Hives.h"
#include "system/Profiles.h"
#include "system/Registry.h"
#include "update/UpdateServer.h"

namespace zelkora::ui {

// What the window works with; the program passes the real system, tests
// their doubles. All of it outlives the window.
struct MainWindowServices {
  IRegistry& registry;
  IFileSystem& fileSystem;
  IPrompts& prompts;
  std::function<std::u16string(std::u16string_view)> readProcessVariable;
  std::function<void()> broadcastChange;
  bool hasWriteAccess = true;
  // The INI file beside the program; empty or missing: the options live in
  // `registry`.
  std::u16string iniPath;
  // Other users' profiles; without them the selector holds the logged-in
  // user alone.
  IAccounts* accounts = nullptr;
  IHiveLoader* hives = nullptr;
  // Starts this program with administrator rights, the window owning the
  // consent prompt; true when it was started.
  std::function<bool(HWND owner)> runElevated;
  // Asks where a backup goes, proposing `name`; nullopt when the user
  // cancels. Unset: the system's save dialog.
  std::function<std::optional<std::u16string>(std::u16string_view name)> chooseBackupFile{};
  // Where updates come from; unset: no check at start-up, and a check on
  // demand cannot retrieve anything.
  std::optional<UpdateServer> updateServer{};
  // False when the machine's policy turns the check at start-up off.
  bool updateCheckAtStart = true;
  // The folder of the history of saves; empty: the one the options' mode
  // gives (none on read-only media).
  std::u16string historyFolder{};
  // Asks for a registry script to restore from; nullopt when the user
  // cancels. Unset: the system's open dialog.
  std::function<std::optional<std::u16string>()> chooseRestoreFile{};
  // The translation catalogues; unset: those embedded in the program.
  const CatalogueSource* catalogues = nullptr;
  // Makes the watch of the folders that hold validated paths, `changed`
  // called on any thread when changes wait; unset: no folder is watched,
  // and answers are probed again from time to time.
  std::function<std::shared_ptr<IFolderWatch>(std::function<void()> changed)> makeFolderWatch{};
};

}  // namespace zelkora::ui
