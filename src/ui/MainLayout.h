#pragma once
// Where the parts of the main window stand: the toolbars on top, the two
// scopes' panels side by side with the splitter between them, the
// information panel and the status bar below. Keeps the splitter's
// proportion as the window is resized.
#include <windows.h>

#include "kit/Panel.h"
#include "kit/Splitter.h"
#include "settings/Options.h"
#include "ui/MainToolbar.h"
#include "ui/StatusBar.h"

namespace zelkora::ui {

struct MainLayoutParts {
  HWND window;
  MainToolbar& toolbar;
  StatusBar& statusBar;
  Panel& systemPanel;
  Splitter& splitter;
  Panel& userPanel;
  Panel& informationPanel;
  // The bar above the information panel that sets its height.
  Splitter& informationSplitter;
  // Whether the information panel shows, and its height.
  TOptions& options;
};

class MainLayout {
 public:
  MainLayout(MainLayoutParts parts, UINT dpi);

  // The panels share the width evenly.
  void ShareEvenly();
  // Places every part in the window's client area.
  void Arrange();
  // The window's size changed: the parts move unless nothing they depend on
  // did (the first show reports the size the parts were placed at).
  void OnSize();
  void OnSplitterMoved(int left);
  // The information panel's top follows the bar; Arrange keeps it within bounds.
  void OnInformationSplitterMoved(int top);
  void ToggleInformation();

 private:
  MainLayoutParts parts_;
  UINT dpi_;
  double proportion_ = 0.5;
  struct Inputs {
    LONG width = -1;
    LONG height = -1;
    int toolbarHeight = 0;
    int statusHeight = 0;
    bool showInformation = false;
    int informationHeight = 0;
    double proportion = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;
  Inputs arranged_;
};

}  // namespace zelkora::ui
