#include "dialogs/ExclusionEntryRules.h"

#include "settings/Exclusions.h"
#include "ui/Translate.h"

namespace zelkora {

std::u16string_view TrimmedName(std::u16string_view name) {
  // Blanks and control characters count as white space.
  while (!name.empty() && name.front() <= u' ') name.remove_prefix(1);
  while (!name.empty() && name.back() <= u' ') name.remove_suffix(1);
  return name;
}

std::optional<std::u16string> ExclusionEntryProblem(const TExclusions& list, std::u16string_view initialName,
                                                    std::u16string_view typed, bool notSplit, bool notCheck) {
  const std::u16string_view trimmed = TrimmedName(typed);
  if (trimmed.empty()) return _(u"Variable name can't be empty");
  // The entry is stored under the text as typed, blanks included, so that
  // text must not collide with another entry either.
  const bool takenTrimmed = trimmed != initialName && list.ContainsKey(trimmed);
  const bool takenAsTyped = typed != initialName && list.ContainsKey(typed);
  if (takenTrimmed || takenAsTyped) return _(u"This variable already exists");
  if (!notSplit && !notCheck) return _(u"At least one option must be selected");
  return std::nullopt;
}

}  // namespace zelkora
