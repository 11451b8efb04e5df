#include "i18n/Languages.h"

#include "i18n/LanguageSelection.h"

namespace zelkora {

const std::array<Language, 28>& Languages() {
  static constexpr std::array<Language, 28> kLanguages{{
      {u"en", u"English", u"English"},
      {u"ar", u"Arabic", u"العربية"},
      {u"ab", u"Abkhazian", u"Аԥсшәа"},
      {u"pt_br", u"Brazilian Portuguese", u"Português do Brasil"},
      {u"zh", u"Chinese (simplified)", u"简体中文"},
      {u"hr", u"Croatian", u"Hrvatski"},
      {u"cz", u"Czech", u"Čeština"},
      {u"da", u"Danish", u"Dansk"},
      {u"nl", u"Dutch", u"Nederlands"},
      {u"fi", u"Finnish", u"Suomi"},
      {u"fr", u"French", u"Français"},
      {u"de", u"German", u"Deutsch"},
      {u"el", u"Greek", u"Ελληνικά"},
      {u"hu", u"Hungarian", u"Magyar"},
      {u"id", u"Indonesian", u"Bahasa Indonesia"},
      {u"it", u"Italian", u"Italiano"},
      {u"ja", u"Japanese", u"日本語"},
      {u"ko", u"Korean", u"한국어"},
      {u"lv", u"Latvian", u"Latviešu"},
      {u"no", u"Norwegian", u"Norsk"},
      {u"pl", u"Polish", u"Polski"},
      {u"ro", u"Romanian", u"Română"},
      {u"ru", u"Russian", u"Русский"},
      {u"sk", u"Slovak", u"Slovenčina"},
      {u"es", u"Spanish", u"Español"},
      {u"sv", u"Swedish", u"Svenska"},
      {u"tr", u"Turkish", u"Türkçe"},
      {u"uk", u"Ukrainian", u"Українська"},
  }};
  return kLanguages;
}

std::u16string LanguageListText(const Language& language) {
  if (language.ownName == language.name) return std::u16string(language.name);
  return std::u16string(language.ownName) + u" (" + std::u16string(language.name) + u")";
}

std::optional<std::size_t> FindLanguageRow(std::u16string_view name) {
  const auto& languages = Languages();
  for (std::size_t row = 0; row < languages.size(); ++row) {
    if (languages[row].name == name) return row;
  }
  return std::nullopt;
}

bool IsRightToLeftLanguage(std::u16string_view code) { return SameCodeIgnoringCase(code.substr(0, 2), u"ar"); }

}  // namespace zelkora
