/*
 * Lists the three commands that act on an open edit's text.
 */
#include "editor/OpenEditCommands.h"

namespace zelkora {

bool WorksOnOpenEdit(CommandId id) {
  return id == CommandId::EditDelete || id == CommandId::EditCopy || id == CommandId::EditPaste;
}

}  // namespace zelkora
