#include "ui/Menus.h"

#include <string>
#include <string_view>

#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "editor/MenuLayout.h"

namespace zelkora::ui {
namespace {

// Some menu layouts start the shortcut column right where the longest
// caption ends, so a shortcut of that caption would read as part of it; a
// few blanks after the tab keep the column apart in every menu.
constexpr std::u16string_view kShortcutColumn = u"\t   ";

std::wstring ItemText(const MenuLine& line) {
  std::u16string text = _(MenuLineCaption(line));
  if (line.kind != MenuLine::Kind::Command) return platform::ToWide(text);
  const CommandInfo& info = CommandOf(line.command);
  if (line.command == CommandId::FileExit) {
    text += kShortcutColumn;
    text += u"Ctrl+Q";
  } else if (info.shortcut) {
    text += kShortcutColumn;
    text += ShortcutText(*info.shortcut);
  }
  return platform::ToWide(text);
}

// A popup, or the bar itself, filled from its layout; nullptr when the
// system has no menu to give.
HMENU Build(MenuId id) {
  HMENU menu = id == MenuId::Bar ? CreateMenu() : CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const MenuLine& line : MenuLines(id)) {
    switch (line.kind) {
      case MenuLine::Kind::Separator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuLine::Kind::Command:
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(MenuIdOf(line.command)), ItemText(line).c_str());
        break;
      case MenuLine::Kind::Submenu:
        if (HMENU popup = Build(line.submenu)) {
          if (!AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ItemText(line).c_str())) DestroyMenu(popup);
        }
        break;
    }
  }
  return menu;
}

}  // namespace

std::optional<CommandId> CommandOfMenuId(int menuId) {
  const int index = menuId - kCommandIdBase;
  if (index < 0 || index >= static_cast<int>(kCommandCount)) return std::nullopt;
  return static_cast<CommandId>(index);
}

UniqueMenu BuildMainMenu() { return UniqueMenu(Build(MenuId::Bar)); }

UniqueMenu BuildTreeContextMenu() { return UniqueMenu(Build(MenuId::TreeContext)); }

UniqueMenu BuildToolbarMenu() { return UniqueMenu(Build(MenuId::Toolbars)); }

UniqueMenu BuildCommandMenu(const std::vector<std::optional<CommandId>>& commands) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return menu;
  for (const std::optional<CommandId>& command : commands) {
    if (!command) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    MenuLine line;
    line.kind = MenuLine::Kind::Command;
    line.command = *command;
    AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(MenuIdOf(*command)), ItemText(line).c_str());
  }
  return menu;
}

void UpdateMenuCommand(HMENU menu, CommandId id, bool enabled, bool checked) {
  const UINT item = static_cast<UINT>(MenuIdOf(id));
  EnableMenuItem(menu, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  CheckMenuItem(menu, item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace zelkora::ui
