#include "model/TreeBackup.h"

#include <utility>

#include "model/ETree.h"

namespace zelkora {

std::vector<BackupKey> TreeBackupKeys(const std::vector<const TETree*>& trees, std::u16string_view userName) {
  const std::vector<BackupKey> known = EnvironmentBackupKeys(userName);
  std::vector<BackupKey> keys;
  for (const bool systemScope : {false, true}) {
    for (const TETree* tree : trees) {
      if ((tree->GetRoot() == RegRoot::LocalMachine) != systemScope) continue;
      BackupKey key = known[systemScope ? 1 : 0];
      key.root = tree->GetRoot();
      key.path = tree->GetKey();
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

}  // namespace zelkora
