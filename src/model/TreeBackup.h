#pragma once
// Which keys a backup of trees holds: the environment keys, each read where
// its tree reads (another user's hive included) and named as a backup names it.
#include <string_view>
#include <vector>

#include "system/Backup.h"

namespace zelkora {

class TETree;

// The user's trees first, then the system's, each in the given order.
std::vector<BackupKey> TreeBackupKeys(const std::vector<const TETree*>& trees, std::u16string_view userName);

}  // namespace zelkora
