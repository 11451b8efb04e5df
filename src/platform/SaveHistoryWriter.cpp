#include "platform/SaveHistoryWriter.h"

#include <windows.h>

#include <exception>

#include "model/ETree.h"
#include "platform/AnsiText.h"
#include "platform/HistoryFolderWin.h"
#include "platform/WideText.h"
#include "system/Backup.h"
#include "system/SaveHistory.h"
#include "i18n/Translate.h"

namespace zelkora::platform {

std::vector<std::u16string> WriteSaveHistory(IRegistry& registry, std::u16string_view folder, std::u16string_view userName,
                      const std::vector<const TETree*>& trees) {
  // The backup's keys and names: the user's first, then the system's.
  const std::vector<BackupKey> known = EnvironmentBackupKeys(userName);
  std::vector<BackupKey> keys;
  bool system = false;
  bool user = false;
  for (const bool systemScope : {false, true}) {
    for (const TETree* tree : trees) {
      if ((tree->GetRoot() == RegRoot::LocalMachine) != systemScope) continue;
      BackupKey key = known[systemScope ? 1 : 0];
      key.root = tree->GetRoot();
      key.path = tree->GetKey();
      keys.push_back(std::move(key));
      (systemScope ? system : user) = true;
    }
  }
  std::vector<std::u16string> leftOut;
  if (keys.empty()) return leftOut;
  try {
    const std::vector<RegScriptSection> sections = ReadBackupSections(registry, keys);
    HistoryFolderWin history{std::u16string(folder)};
    RecordHistory(history, sections, ToAnsiExactly, UtcNow(), system, user, &leftOut);
  } catch (const std::exception& error) {
    throw TreeSaveError(FormatText(_(u"The history of this save could not be written, so nothing was saved:\r\n%s\r\n"
                                     u"To save without a history, turn it off in the options."),
                                   DecodeUtf8Substituting(error.what())));
  }
  return leftOut;
}

}  // namespace zelkora::platform
