#include "model/VariableNameRules.h"

#include "i18n/Translate.h"

namespace zelkora {

std::optional<std::u16string> VariableNameProblem(std::u16string_view name) {
  if (name.empty()) return _(u"Variable name can't be empty");
  if (name.find(u'=') != std::u16string_view::npos) return _(u"A variable name can not contain \"=\"");
  if (name.find(u'\0') != std::u16string_view::npos) {
    return _(u"A variable name can not contain a NUL character");
  }
  if (name.size() > kMaxVariableNameLength) return _(u"The variable name is longer than Windows allows");
  return std::nullopt;
}

}  // namespace zelkora
