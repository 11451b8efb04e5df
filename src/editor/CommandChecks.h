#pragma once
// Which commands show a check mark: the "show" commands, from what is shown
// now. The window reads the options and the toolbar bands into a ViewState
// and applies the answer to its menus and buttons.
#include "editor/CommandTable.h"

namespace zelkora {

struct ViewState {
  bool showInformation = false;
  bool showReadOnly = false;
  bool mainBandVisible = false;
  bool interfaceBandVisible = false;
  bool userBandVisible = false;
};

// False for every command that is not a "show" command; never fails.
bool IsCommandChecked(CommandId id, const ViewState& view);

}  // namespace zelkora
