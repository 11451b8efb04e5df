#pragma once
// Commands while an in-place edit is open. Delete, Copy and Paste work on
// the edit's text; every other command takes the edit first (accepts it),
// so that it never pulls the edited node away under the edit.
#include "editor/CommandTable.h"

namespace zelkora {

// True when `id` goes to the open edit; false when the edit is finished
// before it runs. Never fails.
bool WorksOnOpenEdit(CommandId id);

}  // namespace zelkora
