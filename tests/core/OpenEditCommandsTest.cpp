#include "editor/OpenEditCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace zelkora {
namespace {

TEST(OpenEditCommands, OnlyTheTextCommandsGoToTheEdit) {
  // Everything else, Save and Undo among them, must see the edit accepted.
  const std::set<CommandId> onText{CommandId::EditDelete, CommandId::EditCopy, CommandId::EditPaste};
  for (const CommandInfo& command : Commands()) {
    EXPECT_EQ(WorksOnOpenEdit(command.id), onText.contains(command.id)) << command.name;
  }
}

}  // namespace
}  // namespace zelkora
