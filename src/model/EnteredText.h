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
// a line break): such a character would be written into the registry unseen.
std::optional<std::vector<std::u16string>> ElementsOfEnteredText(std::u16string_view text, bool split);

// The message for text that ElementsOfEnteredText refuses, translated.
std::u16string ControlCharacterMessage();

// True when `text` holds a control character other than a tab.
bool HasControlCharacter(std::u16string_view text);

}  // namespace zelkora
