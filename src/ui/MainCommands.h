#pragma once
// What each command of the main window does: the menus, the toolbar, the
// shortcuts and the context menu all end here, once the window has found
// the command enabled.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/CommandTable.h"
#include "base/LatestJob.h"
#include "editor/Editor.h"
#include "model/PathConversion.h"
#include "settings/Options.h"
#include "ui/BackupActions.h"
#include "ui/MainLayout.h"
#include "ui/MainToolbar.h"
#include "ui/MainWindowServices.h"
#include "ui/TreeView.h"

namespace zelkora::ui {

// The toolbar band a "show toolbar" command switches.
MainToolbar::Band BandOf(CommandId id);

struct MainCommandsParts {
  HWND window;
  const MainWindowServices& services;
  Editor& editor;
  TOptions& options;
  MainToolbar& toolbar;
  MainLayout& layout;
  BackupActions& backup;
  // The view of the active tree; null when no tree is active.
  std::function<TreeView*()> activeView;
  std::function<void()> applyScopeAccess;
  std::function<void(bool isAutoUpdate)> startUpdateCheck;
  // Posted to `window` when the paths of a conversion are answered.
  UINT pathsConvertedMessage;
};

class MainCommands {
 public:
  explicit MainCommands(MainCommandsParts parts);

  void Execute(CommandId id);
  // The text of the last search; kept for the run only.
  const std::u16string& searchString() const { return searchString_; }
  // The file system has answered the paths of the last conversion.
  void OnPathsConverted();

 private:
  // Delete, Copy and Paste on the text of the open edit.
  void ForwardToEdit(TETreeEdit& edit, CommandId id);
  void ExecuteSave();
  void ExecuteCopy();
  void ExecutePaste();
  void ExecuteFind();
  void FindAndReport(bool fromStart);
  void ExecuteRestartAsAdmin();
  void ExecuteOptions();
  void ExecuteAddVariable();
  void ExecuteInsertDirectory();
  void ExecuteInsertFile();
  void ExecuteOpenFolder();
  void ShowDonationPage();
  // The window goes on while the file system is asked: a path on a share
  // that does not answer holds up only the conversion.
  void StartPathConversion(TETree& tree, PathForm form);

  HWND window_;
  const MainWindowServices& services_;
  Editor& editor_;
  TOptions& options_;
  MainToolbar& toolbar_;
  MainLayout& layout_;
  BackupActions& backup_;
  std::function<TreeView*()> activeView_;
  std::function<void()> applyScopeAccess_;
  std::function<void(bool)> startUpdateCheck_;
  std::u16string searchString_;
  struct PendingConversion {
    TETree* tree;
    PathConversion conversion;
  };
  std::optional<PendingConversion> conversion_;
  LatestJob<std::vector<std::optional<std::u16string>>> conversionJob_;
};

}  // namespace zelkora::ui
