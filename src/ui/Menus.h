#pragma once
// The menu bar, the tree context menu and the toolbar-dock menu, built from
// the command table. A command's menu id is kCommandIdBase + its CommandId.
#include <windows.h>

#include <optional>
#include <vector>

#include "editor/CommandTable.h"
#include "kit/GdiObjects.h"

namespace zelkora::ui {

constexpr int kCommandIdBase = 1000;

inline int MenuIdOf(CommandId id) { return kCommandIdBase + static_cast<int>(id); }
std::optional<CommandId> CommandOfMenuId(int menuId);

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// Texts are translated when the menus are built.
UniqueMenu BuildMainMenu();
UniqueMenu BuildTreeContextMenu();
UniqueMenu BuildToolbarMenu();
// A popup of `commands` in order, each with its caption and shortcut;
// nullopt stands for a separator.
UniqueMenu BuildCommandMenu(const std::vector<std::optional<CommandId>>& commands);

// Greys or enables, ticks or unticks one command wherever `menu` shows it.
void UpdateMenuCommand(HMENU menu, CommandId id, bool enabled, bool checked);

}  // namespace zelkora::ui
