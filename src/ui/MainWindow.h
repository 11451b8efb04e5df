#pragma once
// TfrmMain: the editor window. It owns the controls of the layout and the
// editor core, shows the two scopes and turns input into commands; the
// rules of each command live in the core.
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
#include "kit/ImageLists.h"
#include "ui/MainToolbar.h"
#include "ui/Menus.h"
#include "kit/Panel.h"
#include "kit/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/TreeView.h"
#include "kit/Window.h"
#include "update/UpdateCheck.h"
#include "update/UpdateServer.h"

namespace zelkora::ui {

// What the window works with; the program passes the real system, tests
// their doubles. All of it outlives the window.
struct MainWindowServices {
  IRegistry& registry;
  IFileSystem& fileSystem;
  IPrompts& prompts;
  std::function<std::u16string(std::u16string_view)> readProcessVariable;
  std::function<void()> broadcastChange;
  bool hasWriteAccess = true;
  // The INI file beside the program; empty or missing: the options live in
  // `registry`.
  std::u16string iniPath;
  // Other users' profiles; without them the selector holds the logged-in
  // user alone.
  IAccounts* accounts = nullptr;
  IHiveLoader* hives = nullptr;
  // Starts this program with administrator rights, the window owning the
  // consent prompt; true when it was started.
  std::function<bool(HWND owner)> runElevated;
  // Asks where a backup goes, proposing `name`; nullopt when the user
  // cancels. Unset: the system's save dialog.
  std::function<std::optional<std::u16string>(std::u16string_view name)> chooseBackupFile{};
  // Where updates come from; unset: no check at start-up, and a check on
  // demand cannot retrieve anything.
  std::optional<UpdateServer> updateServer{};
  // The folder of the history of saves; empty: the one the options' mode
  // gives (none on read-only media).
  std::u16string historyFolder{};
  // Asks for a registry script to restore from; nullopt when the user
  // cancels. Unset: the system's open dialog.
  std::function<std::optional<std::u16string>()> chooseRestoreFile{};
  // The translation catalogues; unset: those embedded in the program.
  const CatalogueSource* catalogues = nullptr;
  // Makes the watch of the folders that hold validated paths, `changed`
  // called on any thread when changes wait; unset: no folder is watched,
  // and answers are probed again from time to time.
  std::function<std::shared_ptr<IFolderWatch>(std::function<void()> changed)> makeFolderWatch{};
};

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

  bool IsCommandEnabledNow(CommandId id) const { return enabled_[static_cast<std::size_t>(id)]; }
  // Runs a command as its menu item would, if it is enabled.
  void RunCommand(CommandId id);

  TEditor& editor() { return *editor_; }
  TOptions& options() { return *options_; }
  TETreeView& systemView() { return *systemView_; }
  TETreeView& userView() { return *userView_; }
  const StatusBar& statusBar() const { return statusBar_; }
  const Panel& systemPanel() const { return systemPanel_; }
  InformationPanel& information() { return information_; }
  const std::u16string& searchString() const { return searchString_; }
  WhichView& whichView() { return *which_; }
  HWND userSelector() const;
  HWND languageList() const;
  HWND skinList() const;
  // Rebuilds the user selector and selects the logged-in user.
  void FillUserSelector();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCreate();
  void OnSize();
  void OnCommand(int commandId);
  void OnUserSelected();
  LRESULT OnNotify(NMHDR& header);
  bool OnClose();
  void OnActivate(bool active);
  void RestoreFocus();
  void ShowToolbarMenu(POINT screen);
  void OnDestroy();
  void OnTimer();
  void OnInformationTabChanged();
  // True when a label or tab of the window has `key` as its mnemonic.
  bool OnMnemonic(wchar_t key);
  void ExecuteCopy();
  void ExecutePaste();
  void ExecuteFind();
  void FindAndReport(bool fromStart);
  void Execute(CommandId id);
  void ExecuteAddVariable();
  void ExecuteInsertDirectory();
  void ExecuteInsertFile();
  void ExecuteOpenFolder();
  void ExecuteSave();
  void ExecuteRestartAsAdmin();
  void BringToFront();
  void ExecuteBackup();
  std::optional<std::u16string> AskBackupFile(std::u16string_view name);
  std::optional<std::u16string> HistoryFolder() const;
  void RecordSaveHistory(const std::vector<const TETree*>& trees);
  // Tells the user which values a registry script just written lacks.
  void ReportLeftOut(const std::vector<std::u16string>& names);
  void ApplyScopeAccess();
  void ExecuteOptions();
  void RestorePlacement();
  void StoreWindowState();
  void OnSplitterMoved(int left);
  void OnInformationSplitterMoved(int top);
  void ToggleInformation();
  void ShowPathElement(PathScope scope, std::size_t index);
  void UpdateStatusBar();
  void StartUpdateCheck(bool isAutoUpdate);
  // Status field 4 for the update check: the text is stored in English and
  // shown translated.
  void SetUpdateStatus(int image, std::u16string_view english);
  void ShowDonationPage();
  void ReportError(const std::exception& error);
  void ShowContextMenu(POINT screen);
  void SwitchTreeFocus();
  TETreeView* ActiveView();
  EditorState CurrentState();
  void RebuildAccelerators();
  bool TranslateShortcut(MSG& message) const;
  // Languages and skins.
  void SelectStoredLanguage();
  std::vector<ToolRow::List> InterfaceLists() const;
  // A choice is made when the list closes or takes Return, not at each step
  // through a closed list; choosing what is in force already does nothing.
  void OnInterfaceChoice(int id);
  static LRESULT CALLBACK InterfaceListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR self);
  void OnLanguageSelected();
  void OnSkinSelected();
  void RetranslateWindow();
  void ApplySkin();
  void ApplyLayoutDirection();
  std::u16string InterfaceListText(int id) const;

  struct AcceleratorDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
  };

  MainWindowServices services_;
  // Before the editor: its trees hold the options' exclusion list.
  std::unique_ptr<TOptions> options_;
  std::unique_ptr<TEditor> editor_;
  std::unique_ptr<TETreeView> systemView_;
  std::unique_ptr<TETreeView> userView_;
  UINT dpi_ = 96;
  ImageList toolbarImages_;
  ImageList headerImages_;
  ImageList statusImages_;
  ImageList tabImages_;
  ImageList treeImages_;
  UniqueMenu mainMenu_;
  UniqueMenu treeMenu_;
  UniqueMenu toolbarMenu_;
  // The control that had the focus when the window was last deactivated.
  HWND lastFocus_ = nullptr;
  MainToolbar toolbar_;
  Panel systemPanel_;
  Panel userPanel_;
  Splitter splitter_;
  Splitter informationSplitter_{Splitter::Axis::Horizontal};
  Panel informationPanel_;
  ImageList informationImages_;
  InformationPanel information_;
  std::unique_ptr<WhichView> which_;
  StatusBar statusBar_;
  double proportion_ = 0.5;
  // The text of the last search; kept for the run only.
  std::u16string searchString_;
  std::array<bool, kCommandCount> enabled_{};
  std::array<bool, kCommandCount> checked_{};
  bool commandsKnown_ = false;
  std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter> accelerators_;
  // The selector's entries, and the one whose variables the user tree shows.
  UserSelectorEntries users_;
  int currentUser_ = 0;
  std::unique_ptr<TUpdateCheck> updateCheck_;
  int updateImage_ = -1;
  std::u16string updateStatus_;
  std::unique_ptr<CatalogueSource> embeddedCatalogues_;
};

}  // namespace zelkora::ui
