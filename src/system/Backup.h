#pragma once
// The backup of the environment keys: which keys go into the script, under
// which names, and what they hold in the registry now (not in the trees).
#include <string>
#include <string_view>
#include <vector>

#include "system/RegScript.h"
#include "system/Registry.h"

namespace zelkora {

// One key to back up: where it is read, and how the script names it.
struct BackupKey {
  RegRoot root;
  std::u16string path;       // below the root, as IRegistry::Open takes it
  std::u16string comment;    // "User: name"
  std::u16string scriptKey;  // the key the import writes to
};

// The user's key (imported into the importing user's own key), then the
// system's.
std::vector<BackupKey> EnvironmentBackupKeys(std::u16string_view userName);

// The values of each key as the registry enumerates them. A key that cannot
// be opened gives a section without values; one whose values cannot all be
// read throws std::runtime_error, so that no backup silently misses some.
std::vector<RegScriptSection> ReadBackupSections(IRegistry& registry, const std::vector<BackupKey>& keys);

// "backup_240131_142305.reg": the name proposed for a backup made then.
std::u16string BackupFileName(int year, int month, int day, int hour, int minute, int second);

}  // namespace zelkora
