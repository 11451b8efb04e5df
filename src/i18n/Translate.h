#pragma once
// The translation function: every text shown at run time passes through it,
// with the English text as the key. Until a catalogue is chosen it answers
// the English text.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelkora {

using Translator = std::function<std::u16string(std::u16string_view english)>;

std::u16string _(std::u16string_view english);
// Marks a text of a table for extraction; it is translated where it is shown.
constexpr const char16_t* N_(const char16_t* english) { return english; }
// Replaces the active catalogue; an empty translator restores English.
void SetTranslator(Translator translator);
// Fills the first "%s" of a translated template.
std::u16string FormatText(std::u16string_view templ, std::u16string_view argument);
// Fills the template's "%s" in order, in one pass: "%s" inside an argument
// stays as it is.
std::u16string FormatText(std::u16string_view templ, std::initializer_list<std::u16string_view> arguments);

}  // namespace zelkora
