#pragma once
// What the new-variable dialog accepts as a name.
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

class TETree;

// The message that keeps OK disabled, translated; nullopt when the name
// may be added to `tree`. The dialog adds TrimmedName (dialogs/TypedName.h)
// of what was typed, and that is what is checked.
std::optional<std::u16string> NewVariableNameProblem(std::u16string_view name, const TETree& tree);

}  // namespace zelkora
