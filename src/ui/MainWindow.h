#pragma once
// TfrmMain: the editor window. It owns the controls and the editor core,
// builds the parts beside it in ui/ and wires them to the services; its
// window procedure hands each message to the part it concerns. The rules of
// each command live in the core.
#include <windows.h>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "aids/WhichView.h"
#include "aids/InformationPanel.h"
#include "base/Prompts.h"
#include "i18n/LanguageSelection.h"
#include "base/FileSystem.h"
#include "model/FolderWatch.h"
#include "settings/Options.h"
#include "system/Hives.h"
#include "system/Profiles.h"
#include "system/Registry.h"
#include "editor/CommandTable.h"
#include "editor/Editor.h"
#include "kit/ChildRouter.h"
#include "kit/ImageLists.h"
#include "ui/BackupActions.h"
#include "ui/CommandStates.h"
#include "ui/InformationArea.h"
#include "ui/InterfaceChooser.h"
#include "ui/MainCommands.h"
#include "ui/MainImages.h"
#include "ui/MainLayout.h"
#include "ui/MainToolbar.h"
#include "ui/Menus.h"
#include "kit/Panel.h"
#include "kit/Splitter.h"
#include "ui/ScopePanels.h"
#include "ui/StatusBar.h"
#include "ui/StatusPresenter.h"
#include "ui/TreeView.h"
#include "ui/UserSelector.h"
#include "kit/Window.h"
#include "ui/MainWindowServices.h"
#include "update/UpdateCheck.h"
#include "update/UpdateServer.h"

namespace zelkora::ui {

class TfrmMain : public Window {
 public:
  explicit TfrmMain(MainWindowServices services);
  ~TfrmMain() override;

  // "Zelkora" extended by the version: "Zelkora 1.0 build 12 x64".
  static std::wstring MainCaption();

  // Shows the window, maximized when it was at the last close.
  void Show(int showCommand);

  // Runs the message loop until the window closes; evaluates the commands'
  // enable rules whenever the queue runs empty. Returns the exit code.
  int RunMessageLoop();
  // The idle work: enable rules, accelerators and the status bar.
  void OnIdle();
  // What the first screen does not need: the file system asked about the
  // paths, the information tabs not shown, drops, the update check. The
  // message loop calls it once the window has shown and gone idle; later
  // calls do nothing.
  void FinishStart();

  bool IsCommandEnabledNow(CommandId id) const { return states_ && states_->IsEnabled(id); }
  // Runs a command as its menu item would, if it is enabled.
  void RunCommand(CommandId id);

  Editor& editor() { return *editor_; }
  TOptions& options() { return *options_; }
  TreeView& systemView() { return *systemView_; }
  TreeView& userView() { return *userView_; }
  const StatusBar& statusBar() const { return statusBar_; }
  const Panel& systemPanel() const { return systemPanel_; }
  InformationPanel& information() { return information_; }
  const std::u16string& searchString() const { return commands_->searchString(); }
  WhichView& whichView() {
    MakeLatePages();
    return *which_;
  }
  HWND userSelector() const;
  HWND languageList() const;
  HWND skinList() const;
  // Rebuilds the user selector and selects the logged-in user.
  void FillUserSelector();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The composition root: builds the parts and wires them to the services.
  void OnCreate();
  void CatchUnexpectedErrors();
  void LoadOptions();
  void CreateControls();
  void CreateEditor();
  void CreateViews();
  void FinishCreation();
  // The information panel's pages not made with the window: its hidden
  // lists and the Which page.
  void MakeLatePages();
  void OnSize();
  void OnCommand(int commandId);
  void OnWindowPosChanging(const WINDOWPOS& position);
  bool OnMenuChar(wchar_t key, HMENU menu);
  void OnGetMinMaxInfo(MINMAXINFO& limits) const;
  // True when `target` is the toolbars' and their menu was shown.
  bool OnContextMenu(HWND target, POINT screen);
  void RouteChildren();
  bool OnClose();
  void OnActivate(bool active);
  void RestoreFocus();
  void ShowToolbarMenu(POINT screen);
  void OnDestroy();
  void OnTimer();
  // True when a label or tab of the window has `key` as its mnemonic.
  bool OnMnemonic(wchar_t key);
  void BringToFront();
  void ApplyScopeAccess();
  // Every text the window made at creation, again in the language in force.
  void RetranslateWindow();
  void StoreWindowState();
  void UpdateStatusBar();
  void StartUpdateCheck(bool isAutoUpdate);
  // Status field 4 for the update check: the text is stored in English and
  // shown translated.
  void SetUpdateStatus(int image, std::u16string_view english);
  void ReportError(const std::exception& error);
  void ShowContextMenu(POINT screen);
  void SwitchTreeFocus();
  TreeView* ActiveView();
  EditorState CurrentState();

  MainWindowServices services_;
  // Before the controls: it outlives them while they are destroyed.
  ChildRouter children_;
  // Before the editor: its trees hold the options' exclusion list.
  std::unique_ptr<TOptions> options_;
  std::unique_ptr<Editor> editor_;
  std::unique_ptr<TreeView> systemView_;
  std::unique_ptr<TreeView> userView_;
  UINT dpi_ = 96;
  MainImages images_;
  UniqueMenu mainMenu_;
  UniqueMenu treeMenu_;
  UniqueMenu toolbarMenu_;
  // The control that had the focus when the window was last deactivated.
  HWND lastFocus_ = nullptr;
  MainToolbar toolbar_;
  Panel systemPanel_;
  Panel userPanel_;
  ScopePanels panels_{systemPanel_, userPanel_, services_.hasWriteAccess};
  Splitter splitter_;
  Splitter informationSplitter_{Splitter::Axis::Horizontal};
  Panel informationPanel_;
  InformationPanel information_;
  std::unique_ptr<WhichView> which_;
  // What the start left for later has run.
  bool settled_ = false;
  std::unique_ptr<InformationArea> area_;
  StatusBar statusBar_;
  std::unique_ptr<MainLayout> layout_;
  std::unique_ptr<CommandStates> states_;
  std::unique_ptr<InterfaceChooser> interface_;
  std::unique_ptr<UserSelector> users_;
  std::unique_ptr<BackupActions> backup_;
  std::unique_ptr<MainCommands> commands_;
  std::unique_ptr<StatusPresenter> status_;
  std::unique_ptr<UpdateCheck> updateCheck_;
};

}  // namespace zelkora::ui
