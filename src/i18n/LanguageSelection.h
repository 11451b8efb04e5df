#pragma once
// Chooses the catalogue for a language code and makes it the one that _()
// answers from. A code finds its catalogue without regard to letter case
// ("pt_br" finds "pt_BR"), else by its first two letters ("de_AT" finds
// "de"); when both fail the interface stays English.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// Where the compiled catalogues live: the program's resources, or a folder
// in tests.
class CatalogueSource {
 public:
  virtual ~CatalogueSource() = default;
  // The codes that have a catalogue, as stored ("pt_BR").
  virtual std::vector<std::u16string> Codes() const = 0;
  // The compiled catalogue of a code from Codes(); nullopt when unreadable.
  virtual std::optional<std::string> Read(std::u16string_view code) const = 0;
};

// The stored code whose catalogue serves `code`, nullopt for English.
std::optional<std::u16string> CatalogueCodeFor(std::u16string_view code, const std::vector<std::u16string>& codes);

// Selects the language: _() answers from its catalogue from now on, or in
// English when there is none or it cannot be read. Returns the code of the
// catalogue in force, empty for English.
std::u16string SelectLanguage(std::u16string_view code, const CatalogueSource& source);

// The code last selected, as given ("en" until a language is selected).
std::u16string_view SelectedLanguageCode();

// Letter case of a to z ignored; codes are ASCII.
bool SameCodeIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace zelkora
