#include "ui/BackupActions.h"

#include <commdlg.h>

#include <stdexcept>
#include <string>

#include "dialogs/FormRestore.h"
#include "i18n/Translate.h"
#include "kit/FileDialog.h"
#include "kit/WindowText.h"
#include "model/TreeBackup.h"
#include "system/Backup.h"
#include "system/RegScript.h"
#include "platform/AnsiText.h"
#include "platform/FileReplace.h"
#include "platform/HistoryFolderWin.h"
#include "platform/ProcessEnvironment.h"
#include "platform/SaveHistoryWriter.h"

namespace zelkora::ui {

BackupActions::BackupActions(HWND window, const MainWindowServices& services, Editor& editor, const TOptions& options)
    : window_(window), services_(services), editor_(editor), options_(options) {}

void BackupActions::Backup() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::u16string name = BackupFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  const std::optional<std::u16string> file =
      services_.chooseBackupFile ? services_.chooseBackupFile(name) : AskBackupFile(name);
  if (!file) return;
  // The registry as it is now: edits not saved yet are not in the backup.
  // The user part is the user the tree shows, another user's hive included.
  const std::vector<BackupKey> keys = TreeBackupKeys({&editor_.UserTree(), &editor_.SystemTree()},
                                                     editor_.ShownUserName(platform::CurrentUserName));
  const auto sections = ReadBackupSections(services_.registry, keys);
  std::vector<std::u16string> leftOut;
  platform::WriteWholeFile(*file, WriteRegScript(sections, platform::ToAnsiExactly, &leftOut));
  ReportLeftOut(leftOut);
}

void BackupActions::ReportLeftOut(const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  std::u16string list;
  for (const std::u16string& name : names) {
    if (!list.empty()) list += u", ";
    // The line breaks that keep the name out, shown as the escapes they lack.
    for (const char16_t unit : name) list += unit == u'\r' ? u"\\r" : unit == u'\n' ? u"\\n" : std::u16string(1, unit);
  }
  services_.prompts.ShowMessage(
      FormatText(_(u"These values are not in the registry script, as its format cannot hold their names: %s"), list),
      MessageKind::Warning);
}

std::optional<std::u16string> BackupActions::HistoryFolder() const {
  if (!services_.historyFolder.empty()) return services_.historyFolder;
  return platform::HistoryFolderPath(options_.mode());
}

void BackupActions::RecordSaveHistory(const std::vector<const TETree*>& trees) {
  if (!options_.keepHistory) return;
  const std::optional<std::u16string> folder = HistoryFolder();
  if (!folder) return;
  ReportLeftOut(platform::WriteSaveHistory(services_.registry, *folder,
                                           editor_.ShownUserName(platform::CurrentUserName), trees));
}

std::optional<std::u16string> BackupActions::AskBackupFile(std::u16string_view name) {
  // Each filter part ends with a NUL, the list with another.
  std::wstring filter = Text(u"Registry Files (*.reg)") + L'\0' + L"*.reg" + L'\0';
  const FileDialogAnswer answer = AskFile(window_, FileDialogKind::Save, filter, name, OFN_PATHMUSTEXIST);
  if (answer.error != 0) throw std::runtime_error("The save dialog failed: error " + std::to_string(answer.error));
  return answer.path;
}

void BackupActions::Restore() {
  TfrmRestore::createAndShowModal(window_, editor_, HistoryFolder(), services_.chooseRestoreFile);
}

}  // namespace zelkora::ui
