#include "dialogs/ExclusionEntryRules.h"

#include "i18n/Translate.h"
#include "base/TextServices.h"
#include "settings/Exclusions.h"

namespace zelkora {

std::optional<std::u16string> ExclusionEntryProblem(const TExclusions& list, std::u16string_view initialName,
                                                    std::u16string_view typed, bool notSplit, bool notCheck) {
  const std::u16string_view name = TrimmedName(typed);
  if (name.empty()) return _(u"Variable name can't be empty");
  // The edited entry itself may take another letter case: it makes way on OK.
  // The list's own rule decides what "the same name" is.
  const bool itself = CompareAsciiFolded(name, initialName) == 0;
  if (!itself && list.ContainsKey(name)) return _(u"This variable already exists");
  if (!notSplit && !notCheck) return _(u"At least one option must be selected");
  return std::nullopt;
}

}  // namespace zelkora
