#pragma once
// Text the user types, pastes or drops into an element, turned into the
// elements a save will write, so that the window never shows one element
// where the registry will hold two.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// In a split variable each line break, and each ";" outside quotes, ends an
// element; blank lines vanish, and text of blank lines alone is one empty
// element. In any other variable the text is one element. nullopt when the
// text holds a control character other than a tab (or, in a split variable,
// a line break): such a character would be written into the registry unseen;
// and in a split variable when an element has an unbalanced quote.
std::optional<std::vector<std::u16string>> ElementsOfEnteredText(std::u16string_view text, bool split);

// Why ElementsOfEnteredText refuses `text`, translated; empty when it takes it.
std::u16string EnteredTextRefusal(std::u16string_view text, bool split);

// The message for text with a control character, translated.
std::u16string ControlCharacterMessage();

// True when `element` holds an odd number of quotes. Saved with elements
// after it, its last quote would run on over the ";" between them, and a
// reload would give them back as one element.
bool HasUnbalancedQuote(std::u16string_view element);

// The message for an element with an unbalanced quote, translated.
std::u16string UnbalancedQuoteMessage(std::u16string_view element);

// The first element of a variable's `elements` that has an unbalanced quote
// and elements after it: what would swallow them on a save. nullopt when
// there is none.
std::optional<std::u16string> SwallowingElement(const std::vector<std::u16string>& elements);

// A path from a dialog as one element of a split variable: in quotes when it
// holds ";", as the value's own quoting keeps it whole. Paths cannot hold
// quotes; one that does comes back as it is, for the checks above to refuse.
std::u16string PathAsElement(std::u16string_view path);

// True when `text` holds a control character other than a tab.
bool HasControlCharacter(std::u16string_view text);

}  // namespace zelkora
