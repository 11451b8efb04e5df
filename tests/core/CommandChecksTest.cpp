/*
 * Checks which commands show a check mark: IsCommandChecked turns a command and a ViewState into a
 * yes or no. Each of the five show commands must follow only its own ViewState field, and every
 * other command in Commands() must stay unchecked even with all fields set.
 */
#include "editor/CommandChecks.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

using C = CommandId;

// Each case pairs a command with a pointer to its field. The command must be checked when only
// that field is true and unchecked when only that field is false, so no other field can drive it.
TEST(CommandChecks, EachShowCommandFollowsItsOwnPartAlone) {
  struct Case {
    CommandId id;
    bool ViewState::*part;
  };
  const Case cases[] = {
      {C::ViewShowInformation, &ViewState::showInformation},
      {C::ViewShowReadOnly, &ViewState::showReadOnly},
      {C::ViewShowMain, &ViewState::mainBandVisible},
      {C::ViewShowInterface, &ViewState::interfaceBandVisible},
      {C::ViewShowUser, &ViewState::userBandVisible},
  };
  for (const Case& c : cases) {
    // onlyThis relies on a default ViewState having every field false, and allButThis on the five
    // fields following in brace order.
    ViewState onlyThis;
    onlyThis.*c.part = true;
    ViewState allButThis{true, true, true, true, true};
    allButThis.*c.part = false;
    EXPECT_TRUE(IsCommandChecked(c.id, onlyThis)) << CommandOf(c.id).name;
    EXPECT_FALSE(IsCommandChecked(c.id, allButThis)) << CommandOf(c.id).name;
  }
}

TEST(CommandChecks, OtherCommandsAreNeverChecked) {
  const ViewState everything{true, true, true, true, true};
  for (const CommandInfo& command : Commands()) {
    const bool shows = command.id == C::ViewShowInformation || command.id == C::ViewShowReadOnly ||
                       command.id == C::ViewShowMain || command.id == C::ViewShowInterface ||
                       command.id == C::ViewShowUser;
    if (!shows) {
      EXPECT_FALSE(IsCommandChecked(command.id, everything)) << command.name;
    }
  }
}

}  // namespace
}  // namespace zelkora
