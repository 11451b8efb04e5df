/*
 * Turns text the user enters into the elements a save would write, and words the reason when it
 * refuses. SplitEnteredText cuts the text at line breaks and hands each non-empty line to
 * SplitValue, whose pieces become the elements. ElementsOfEnteredText and EnteredTextRefusal both
 * run that split and then the same quote check, so a refusal message is always given for exactly
 * the text that ElementsOfEnteredText turns down. A control character is checked before any quote.
 */
#include "model/EnteredText.h"

#include <algorithm>

#include "i18n/Translate.h"
#include "model/ValueList.h"

namespace zelkora {
namespace {

// Line breaks count as control characters here; a split variable cuts its lines out before the
// check, so only a variable that is not split is refused for them.
bool IsControl(char16_t unit) { return (unit < 0x20 && unit != u'\t') || unit == 0x7F; }
bool IsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

constexpr char16_t kQuote = u'"';

std::optional<std::u16string> FirstUnbalanced(const std::vector<std::u16string>& elements) {
  const auto found = std::find_if(elements.begin(), elements.end(),
                                  [](const std::u16string& element) { return HasUnbalancedQuote(element); });
  if (found == elements.end()) return std::nullopt;
  return *found;
}

// The elements before the quote check: line breaks and ";" outside quotes
// end them. nullopt for a control character.
std::optional<std::vector<std::u16string>> SplitEnteredText(std::u16string_view text, bool split) {
  if (!split) {
    if (HasControlCharacter(text)) return std::nullopt;
    return std::vector<std::u16string>{std::u16string(text)};
  }
  std::vector<std::u16string> elements;
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  // "<=" runs one more pass after a trailing break. For "a\r\nb": "a" at 0, an empty line between
  // \r and \n skipped, "b" at 3, then start 5 ends the loop. Empty text gives one empty line and
  // so, below, one empty element.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    const std::u16string_view line = text.substr(start, end - start);
    // Checked per line because the line breaks themselves are separators, not refused characters.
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

}  // namespace

bool HasControlCharacter(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

std::optional<std::vector<std::u16string>> ElementsOfEnteredText(std::u16string_view text, bool split) {
  std::optional<std::vector<std::u16string>> elements = SplitEnteredText(text, split);
  // Only a split variable's value is cut at its quotes; in any other one a
  // quote is plain text.
  if (elements && split && FirstUnbalanced(*elements)) return std::nullopt;
  return elements;
}

std::u16string EnteredTextRefusal(std::u16string_view text, bool split) {
  const std::optional<std::vector<std::u16string>> elements = SplitEnteredText(text, split);
  // The same order as ElementsOfEnteredText: a control character wins over a quote, and outside a
  // split variable quotes are never checked.
  if (!elements) return ControlCharacterMessage();
  if (!split) return {};
  if (const std::optional<std::u16string> unbalanced = FirstUnbalanced(*elements)) {
    return UnbalancedQuoteMessage(*unbalanced);
  }
  return {};
}

std::u16string ControlCharacterMessage() {
  return _(u"The text holds a control character (such as a line break); it was not taken");
}

bool HasUnbalancedQuote(std::u16string_view element) {
  // "a\"b\"" has two quotes and is balanced; "a\"b" has one and is not.
  return std::count(element.begin(), element.end(), kQuote) % 2 != 0;
}

std::u16string UnbalancedQuoteMessage(std::u16string_view element) {
  return FormatText(_(u"The element '%s' has an opening quote (\") without a closing one; saved, it would join "
                      u"the elements after it into one. It was not taken"),
                    element);
}

std::optional<std::u16string> SwallowingElement(const std::vector<std::u16string>& elements) {
  // Guards end() - 1 below.
  if (elements.empty()) return std::nullopt;
  const auto last = elements.end() - 1;
  // Only elements before the last are searched: a last element with an odd quote has nothing after
  // it to join. {"a\"", "b"} gives "a\""; {"a", "b\""} gives nullopt.
  const auto found = std::find_if(elements.begin(), last, [](const std::u16string& element) {
    return HasUnbalancedQuote(element);
  });
  if (found == last) return std::nullopt;
  return *found;
}

std::u16string PathAsElement(std::u16string_view path) {
  // "C:\a;b" comes back as "\"C:\a;b\""; "C:\a" and a path holding a quote come back unchanged.
  if (path.find(u';') == std::u16string_view::npos || path.find(kQuote) != std::u16string_view::npos) {
    return std::u16string(path);
  }
  return kQuote + std::u16string(path) + kQuote;
}

}  // namespace zelkora
