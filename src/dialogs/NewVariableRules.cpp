#include "dialogs/NewVariableRules.h"

#include "model/ETree.h"
#include "ui/Translate.h"

namespace zelkora {
namespace {

bool IsBlank(char16_t c) { return c <= u' '; }

}  // namespace

std::optional<std::u16string> NewVariableNameProblem(std::u16string_view name, const TETree& tree) {
  const auto first = name.find_first_not_of(u" \t\r\n\v\f");
  bool onlyBlanks = true;
  for (char16_t c : name) onlyBlanks = onlyBlanks && IsBlank(c);
  if (first == std::u16string_view::npos || onlyBlanks) return _(u"Variable name can't be empty");
  // The name as typed: blanks around it are part of the name.
  if (tree.IsExist(name)) return _(u"This variable already exists");
  if (tree.HasOtherTypeValue(name)) return _(u"A value of another type already has this name");
  return std::nullopt;
}

}  // namespace zelkora
