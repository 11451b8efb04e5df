#include "i18n/Translate.h"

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
  return translator ? translator(english) : std::u16string(english);
}

void SetTranslator(Translator translator) { ActiveTranslator() = std::move(translator); }

std::u16string FormatText(std::u16string_view templ, std::u16string_view argument) {
  return FormatText(templ, {argument});
}

std::u16string FormatText(std::u16string_view templ, std::initializer_list<std::u16string_view> arguments) {
  std::u16string result;
  auto next = arguments.begin();
  std::size_t from = 0;
  for (std::size_t at = templ.find(u"%s"); at != std::u16string_view::npos && next != arguments.end();
       at = templ.find(u"%s", from)) {
    result.append(templ.substr(from, at - from)).append(*next++);
    from = at + 2;
  }
  result.append(templ.substr(from));
  return result;
}

}  // namespace zelkora
