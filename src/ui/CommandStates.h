#pragma once
// Which commands of the main window are enabled and checked now, shown on
// the menus, the toolbar and the panels' buttons; only the enabled commands
// take their shortcuts.
#include <windows.h>

#include <array>
#include <memory>
#include <type_traits>

#include "editor/CommandTable.h"
#include "kit/Panel.h"
#include "settings/Options.h"
#include "ui/MainToolbar.h"
#include "ui/Menus.h"

namespace zelkora::ui {

struct CommandStatesParts {
  HWND window;
  // Made again when the language changes: read at each update.
  const UniqueMenu& mainMenu;
  const UniqueMenu& treeMenu;
  const UniqueMenu& toolbarMenu;
  MainToolbar& toolbar;
  Panel& systemPanel;
  const TOptions& options;
  // The window's own Ctrl+Q, taken whatever the commands' state.
  int exitShortcutId;
};

class CommandStates {
 public:
  explicit CommandStates(CommandStatesParts parts);

  bool IsEnabled(CommandId id) const { return enabled_[static_cast<std::size_t>(id)]; }
  // Evaluates every command's rules against `state` and shows what changed.
  void Update(const EditorState& state);
  // The menus were made again: every state is shown anew at the next update.
  void Forget() { known_ = false; }
  // True when `message` was a shortcut, now sent as its command.
  bool TranslateShortcut(MSG& message) const;

 private:
  void RebuildAccelerators();

  struct AcceleratorDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
  };

  CommandStatesParts parts_;
  std::array<bool, kCommandCount> enabled_{};
  std::array<bool, kCommandCount> checked_{};
  bool known_ = false;
  std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter> accelerators_;
};

}  // namespace zelkora::ui
