#include "model/EnteredText.h"

#include <algorithm>

#include "i18n/Translate.h"
#include "model/ValueList.h"

namespace zelkora {
namespace {

bool IsControl(char16_t unit) { return (unit < 0x20 && unit != u'\t') || unit == 0x7F; }
bool IsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

}  // namespace

bool HasControlCharacter(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

std::optional<std::vector<std::u16string>> ElementsOfEnteredText(std::u16string_view text, bool split) {
  if (!split) {
    if (HasControlCharacter(text)) return std::nullopt;
    return std::vector<std::u16string>{std::u16string(text)};
  }
  std::vector<std::u16string> elements;
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    const std::u16string_view line = text.substr(start, end - start);
    if (HasControlCharacter(line)) return std::nullopt;
    if (!line.empty()) {
      SplitValue(line, pieces);
      for (std::u16string& piece : pieces) elements.push_back(std::move(piece));
    }
    start = end + 1;
  }
  if (elements.empty()) elements.emplace_back();
  return elements;
}

std::u16string ControlCharacterMessage() {
  return _(u"The text holds a control character (such as a line break); it was not taken");
}

}  // namespace zelkora
