#pragma once
// TfrmMain: the editor window. It owns the controls of the layout and turns
// input into commands; the rules of each command live in the core.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "ui/CommandTable.h"
#include "ui/ImageLists.h"
#include "ui/Menus.h"
#include "ui/MainToolbar.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/Window.h"

namespace zelkora::ui {

class TfrmMain : public Window {
 public:
  TfrmMain();

  // "Zelkora" extended by the version: "Zelkora 1.0 build 12 x64".
  static std::wstring MainCaption();

  // Runs the message loop until the window closes; evaluates the commands'
  // enable rules whenever the queue runs empty. Returns the exit code.
  int RunMessageLoop();

  bool IsCommandEnabledNow(CommandId id) const { return enabled_[static_cast<std::size_t>(id)]; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCreate();
  void OnSize();
  void OnCommand(int commandId);
  void OnDestroy();
  void OnIdle();
  void Execute(CommandId id);
  void ArrangePanels();
  void OnSplitterMoved(int left);
  void ToggleInformation();
  EditorState CurrentState() const;
  void RebuildAccelerators();
  bool TranslateShortcut(MSG& message) const;

  struct AcceleratorDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
  };

  UINT dpi_ = 96;
  ImageList toolbarImages_;
  ImageList headerImages_;
  ImageList statusImages_;
  ImageList tabImages_;
  UniqueMenu mainMenu_;
  UniqueMenu treeMenu_;
  MainToolbar toolbar_;
  Panel systemPanel_;
  Panel userPanel_;
  Splitter splitter_;
  Panel informationPanel_;
  HWND informationTabs_ = nullptr;
  StatusBar statusBar_;
  double proportion_ = 0.5;
  bool showInformation_ = true;
  bool showReadOnly_ = true;
  std::array<bool, kCommandCount> enabled_{};
  std::array<bool, kCommandCount> checked_{};
  bool commandsKnown_ = false;
  std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter> accelerators_;
};

}  // namespace zelkora::ui
