#include "ui/CommandStates.h"

#include <vector>

#include "editor/CommandChecks.h"

namespace zelkora::ui {
namespace {

ACCEL AccelOf(const Shortcut& shortcut, int command) {
  ACCEL accel{};
  accel.fVirt = FVIRTKEY | (shortcut.ctrl ? FCONTROL : 0) | (shortcut.shift ? FSHIFT : 0) | (shortcut.alt ? FALT : 0);
  accel.key = shortcut.key;
  accel.cmd = static_cast<WORD>(command);
  return accel;
}

}  // namespace

CommandStates::CommandStates(CommandStatesParts parts) : parts_(parts) {}

void CommandStates::Update(const EditorState& state) {
  bool changed = !known_;
  ViewState view;
  view.showInformation = parts_.options.showInformation;
  view.showReadOnly = parts_.options.showReadonly;
  view.mainBandVisible = parts_.toolbar.IsBandVisible(MainToolbar::Band::Main);
  view.interfaceBandVisible = parts_.toolbar.IsBandVisible(MainToolbar::Band::Interface);
  view.userBandVisible = parts_.toolbar.IsBandVisible(MainToolbar::Band::User);
  for (const CommandInfo& command : Commands()) {
    const auto index = static_cast<std::size_t>(command.id);
    const bool enabled = IsCommandEnabled(command.id, state);
    const bool checked = IsCommandChecked(command.id, view);
    if (known_ && enabled == enabled_[index] && checked == checked_[index]) continue;
    changed = true;
    enabled_[index] = enabled;
    checked_[index] = checked;
    UpdateMenuCommand(parts_.mainMenu.get(), command.id, enabled, checked);
    UpdateMenuCommand(parts_.treeMenu.get(), command.id, enabled, checked);
    UpdateMenuCommand(parts_.toolbarMenu.get(), command.id, enabled, checked);
    parts_.toolbar.UpdateCommand(command.id, enabled, checked);
    parts_.systemPanel.EnableButton(MenuIdOf(command.id), enabled);
  }
  known_ = true;
  if (changed) RebuildAccelerators();
}

void CommandStates::RebuildAccelerators() {
  // A disabled command's key must reach the focused control, so only the
  // enabled commands take their shortcuts.
  std::vector<ACCEL> table{AccelOf(Shortcut{'Q', true}, parts_.exitShortcutId)};
  for (const CommandInfo& command : Commands()) {
    if (!enabled_[static_cast<std::size_t>(command.id)]) continue;
    for (const auto& shortcut : {command.shortcut, command.secondShortcut}) {
      if (shortcut) table.push_back(AccelOf(*shortcut, MenuIdOf(command.id)));
    }
  }
  accelerators_.reset(CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

bool CommandStates::TranslateShortcut(MSG& message) const {
  return accelerators_ && TranslateAcceleratorW(parts_.window, accelerators_.get(), &message) != 0;
}

}  // namespace zelkora::ui
