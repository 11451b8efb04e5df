#pragma once
// The interface languages, in the order of the language list. Names are
// English and untranslated; the name is what the options store. The list
// shows each language by its own name as well, so that a user who cannot
// read the language in force still finds theirs.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

struct Language {
  std::u16string_view code;
  std::u16string_view name;
  std::u16string_view ownName;  // as its speakers write it
};

const std::array<Language, 28>& Languages();

// "Deutsch (German)"; "English" alone.
std::u16string LanguageListText(const Language& language);

// The row whose name is exactly `name` (same letters, same case).
std::optional<std::size_t> FindLanguageRow(std::u16string_view name);

// Arabic is written right to left; the windows are laid out that way.
bool IsRightToLeftLanguage(std::u16string_view code);

}  // namespace zelkora
