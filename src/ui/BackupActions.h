#pragma once
// The registry scripts the window writes and reads: a backup the user asks
// for, the history kept at each save, and a restore from either.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "settings/Options.h"
#include "ui/MainWindowServices.h"

namespace zelkora::ui {

class BackupActions {
 public:
  BackupActions(HWND window, const MainWindowServices& services, Editor& editor, const TOptions& options);

  // Writes the registry's variables, as they are now, to a file the user
  // names.
  void Backup();
  // The editor saved `trees`: their keys join the history, when it is kept.
  void RecordSaveHistory(const std::vector<const TETree*>& trees);
  // Lets the user pick a saved state and restores it.
  void Restore();

 private:
  std::optional<std::u16string> AskBackupFile(std::u16string_view name);
  std::optional<std::u16string> HistoryFolder() const;
  // Tells the user which values a registry script just written lacks.
  void ReportLeftOut(const std::vector<std::u16string>& names);

  HWND window_;
  const MainWindowServices& services_;
  Editor& editor_;
  const TOptions& options_;
};

}  // namespace zelkora::ui
