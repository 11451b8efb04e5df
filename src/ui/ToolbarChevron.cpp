/*
 * Builds the chevron menu of a toolbar's cut-off buttons. HiddenCommands collects their commands
 * in button order. ChooseHiddenButton turns them into a menu that copies each button's enabled and
 * checked state, shows it under the chevron, and returns the chosen id.
 */
#include "ui/ToolbarChevron.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ui/LayoutDirection.h"
#include "ui/Menus.h"

namespace zelkora::ui {
namespace {

// The commands of the buttons that do not fit, with a separator wherever the
// toolbar has one between two of them.
std::vector<std::optional<CommandId>> HiddenCommands(HWND toolbar) {
  RECT visible{};
  GetClientRect(toolbar, &visible);
  std::vector<std::optional<CommandId>> commands;
  bool separatorDue = false;
  const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    TBBUTTON button{};
    RECT place{};
    if (!SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsState & TBSTATE_HIDDEN) != 0 ||
        !SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place)) ||
        place.right <= visible.right) {
      continue;
    }
    if ((button.fsStyle & BTNS_SEP) != 0) {
      // A separator is only noted, and only after a command; it is emitted before the next
      // command, so the menu never starts or ends with one or has two in a row. Hidden [sep, A,
      // sep, sep, B, sep] gives [A, separator, B].
      separatorDue = !commands.empty();
      continue;
    }
    const std::optional<CommandId> command = CommandOfMenuId(button.idCommand);
    // Buttons whose id maps to no command are left out of the menu.
    if (!command) continue;
    if (std::exchange(separatorDue, false)) commands.push_back(std::nullopt);
    commands.push_back(*command);
  }
  return commands;
}

}  // namespace

int ChooseHiddenButton(HWND owner, HWND toolbar, const NMREBARCHEVRON& pushed) {
  const std::vector<std::optional<CommandId>> commands = HiddenCommands(toolbar);
  if (commands.empty()) return 0;
  const UniqueMenu menu = BuildCommandMenu(commands);
  if (!menu) return 0;
  for (const std::optional<CommandId>& command : commands) {
    if (!command) continue;
    const int id = MenuIdOf(*command);
    UpdateMenuCommand(menu.get(), *command, SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0) != 0,
                      SendMessageW(toolbar, TB_ISBUTTONCHECKED, id, 0) != 0);
  }
  // Below the chevron, starting at its leading edge.
  RECT chevron = pushed.rc;
  // Mapping two points converts the whole rectangle from the rebar's client area to the screen.
  MapWindowPoints(pushed.hdr.hwndFrom, HWND_DESKTOP, reinterpret_cast<POINT*>(&chevron), 2);
  // In a mirrored window the mapped left edge can exceed the right; swapping restores the order.
  if (chevron.left > chevron.right) std::swap(chevron.left, chevron.right);
  const UINT direction = PopupMenuDirection(owner);
  // A nonzero direction flag anchors the menu at the chevron's right edge instead of its left.
  const int x = direction != 0 ? chevron.right : chevron.left;
  return static_cast<int>(
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTBUTTON | direction, x, chevron.bottom, 0, owner, nullptr));
}

}  // namespace zelkora::ui
