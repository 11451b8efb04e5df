/*
 * Holds one process-wide translator that _ applies to English texts, and substitutes an argument
 * into a template.
 */
#include "ui/Translate.h"

#include <utility>

namespace zelkora {
namespace {

Translator& ActiveTranslator() {
  static Translator translator;
  return translator;
}

}  // namespace

std::u16string _(std::u16string_view english) {
  const Translator& translator = ActiveTranslator();
  // Before any SetTranslator call, the text comes back unchanged.
  return translator ? translator(english) : std::u16string(english);
}

void SetTranslator(Translator translator) { ActiveTranslator() = std::move(translator); }

std::u16string FormatText(std::u16string_view templ, std::u16string_view argument) {
  std::u16string result(templ);
  const std::size_t at = result.find(u"%s");
  // Only the first %s is replaced; a template without one comes back as it is.
  if (at != std::u16string::npos) result.replace(at, 2, argument);
  return result;
}

}  // namespace zelkora
