#include "platform/SaveHistoryWriter.h"

#include <windows.h>

#include <exception>

#include "base/Utf8.h"
#include "model/ETree.h"
#include "model/TreeBackup.h"
#include "platform/AnsiText.h"
#include "platform/HistoryFolderWin.h"
#include "platform/WideText.h"
#include "system/Backup.h"
#include "system/SaveHistory.h"
#include "i18n/Translate.h"

namespace zelkora::platform {

std::vector<std::u16string> WriteSaveHistory(IRegistry& registry, std::u16string_view folder, std::u16string_view userName,
                      const std::vector<const TETree*>& trees) {
  const std::vector<BackupKey> keys = TreeBackupKeys(trees, userName);
  bool system = false;
  bool user = false;
  for (const BackupKey& key : keys) (key.root == RegRoot::LocalMachine ? system : user) = true;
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
