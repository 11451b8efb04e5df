#pragma once
// The title bars of the two scopes' panels: their captions, the buttons that
// collapse and expand a whole tree, and the shield that restarts the
// program as administrator when the system scope cannot be written.
#include <windows.h>

#include "editor/Editor.h"
#include "kit/Panel.h"

namespace zelkora::ui {

// The panels' title-bar buttons; the window's own commands start after them.
enum ScopePanelButton : int {
  kSystemCollapseAll = 200,
  kSystemExpandAll,
  kUserCollapseAll,
  kUserExpandAll,
  kScopePanelButtonsEnd,
};

class ScopePanels {
 public:
  ScopePanels(Panel& system, Panel& user, bool writable);

  void Create(HWND parent, int systemId, int userId, HIMAGELIST headerImages);
  void Retranslate();
  // True when `id` was a collapse or expand button, and its tree followed.
  bool OnButton(int id, Editor& editor);

 private:
  Panel& system_;
  Panel& user_;
  bool writable_;
};

}  // namespace zelkora::ui
