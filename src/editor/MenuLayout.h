#pragma once
// What each menu holds, in order: commands of the command table, separators
// and submenus. Menus.cpp builds the windows' menus from it; tests check the
// accelerators of each menu in every language against it.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/CommandTable.h"

namespace zelkora {

enum class MenuId : std::uint8_t { Bar, File, Edit, View, Toolbars, Help, TreeContext };
constexpr std::array<MenuId, 7> kAllMenus{MenuId::Bar,      MenuId::File, MenuId::Edit,       MenuId::View,
                                          MenuId::Toolbars, MenuId::Help, MenuId::TreeContext};

struct MenuLine {
  enum class Kind : std::uint8_t { Command, Separator, Submenu };
  Kind kind = Kind::Separator;
  CommandId command{};
  // A command shown under a caption of its own, or a submenu's title; English.
  const char16_t* caption = nullptr;
  MenuId submenu{};
};

const std::vector<MenuLine>& MenuLines(MenuId menu);

// The English caption of a command or submenu line, without its shortcut.
const char16_t* MenuLineCaption(const MenuLine& line);

}  // namespace zelkora
