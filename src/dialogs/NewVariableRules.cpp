#include "dialogs/NewVariableRules.h"

#include "dialogs/TypedName.h"
#include "i18n/Translate.h"
#include "model/ETree.h"
#include "model/VariableNameRules.h"

namespace zelkora {

std::optional<std::u16string> NewVariableNameProblem(std::u16string_view name, const TETree& tree) {
  // Blanks around a name cannot be seen: it is checked, and added, without them.
  name = TrimmedName(name);
  if (std::optional<std::u16string> problem = VariableNameProblem(name)) return problem;
  if (tree.IsExist(name)) return _(u"This variable already exists");
  if (tree.HasOtherTypeValue(name)) return _(u"A value of another type already has this name");
  return std::nullopt;
}

}  // namespace zelkora
