#pragma once
// What the exclusion entry dialog accepts.
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

class TExclusions;

// The name as it is checked: without leading and trailing white space.
std::u16string_view TrimmedName(std::u16string_view name);

// The message that keeps OK disabled, translated; nullopt when the entry
// `typed` (untrimmed, as the edit holds it) may replace `initialName`.
std::optional<std::u16string> ExclusionEntryProblem(const TExclusions& list, std::u16string_view initialName,
                                                    std::u16string_view typed, bool notSplit, bool notCheck);

}  // namespace zelkora
