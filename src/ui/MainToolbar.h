#pragma once
// The main toolbar inside the rebar at the top of the window. Buttons carry
// the command's menu id; their tooltips are the command's hint or caption.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/CommandTable.h"

namespace zelkora::ui {

class MainToolbar {
 public:
  // `images` (the toolbar image list) is not owned.
  void Create(HWND parent, int rebarId, HIMAGELIST images);
  HWND rebar() const { return rebar_; }
  HWND toolbar() const { return toolbar_; }
  int Height() const;

  void UpdateCommand(CommandId id, bool enabled, bool checked);
  void SetToolbarVisible(bool visible);
  bool IsToolbarVisible() const;

 private:
  HWND rebar_ = nullptr;
  HWND toolbar_ = nullptr;
  std::vector<std::wstring> tips_;
};

}  // namespace zelkora::ui
