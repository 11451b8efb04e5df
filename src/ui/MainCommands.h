#pragma once
// What each command of the main window does: the menus, the toolbar, the
// shortcuts and the context menu all end here, once the window has found
// the command enabled.
#include <windows.h>

#include <functional>
#include <string>

#include "editor/CommandTable.h"
#include "editor/Editor.h"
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
  TEditor& editor;
  TOptions& options;
  MainToolbar& toolbar;
  MainLayout& layout;
  BackupActions& backup;
  // The view of the active tree; null when no tree is active.
  std::function<TETreeView*()> activeView;
  std::function<void()> applyScopeAccess;
  std::function<void(bool isAutoUpdate)> startUpdateCheck;
};

class MainCommands {
 public:
  explicit MainCommands(MainCommandsParts parts);

  void Execute(CommandId id);
  // The text of the last search; kept for the run only.
  const std::u16string& searchString() const { return searchString_; }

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

  HWND window_;
  const MainWindowServices& services_;
  TEditor& editor_;
  TOptions& options_;
  MainToolbar& toolbar_;
  MainLayout& layout_;
  BackupActions& backup_;
  std::function<TETreeView*()> activeView_;
  std::function<void()> applyScopeAccess_;
  std::function<void(bool)> startUpdateCheck_;
  std::u16string searchString_;
};

}  // namespace zelkora::ui
