#pragma once
// What the exclusion entry dialog accepts.
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/TypedName.h"

namespace zelkora {

class TExclusions;

// The message that keeps OK disabled, translated; nullopt when the entry
// `typed` may replace `initialName`. The name is checked, and stored, as
// TrimmedName(typed).
std::optional<std::u16string> ExclusionEntryProblem(const TExclusions& list, std::u16string_view initialName,
                                                    std::u16string_view typed, bool notSplit, bool notCheck);

}  // namespace zelkora
