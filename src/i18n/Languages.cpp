#include "i18n/Languages.h"

#include "i18n/LanguageSelection.h"

namespace zelkora {

const std::array<Language, 28>& Languages() {
  static constexpr std::array<Language, 28> kLanguages{{
      {u"en", u"English"},       {u"ar", u"Arabic"},    {u"ab", u"Abkhazian"},
      {u"pt_br", u"Brazilian Portuguese"},                {u"zh", u"Chinese (simplified)"},
      {u"hr", u"Croatian"},      {u"cz", u"Czech"},     {u"da", u"Danish"},
      {u"nl", u"Dutch"},         {u"fi", u"Finnish"},   {u"fr", u"French"},
      {u"de", u"German"},        {u"el", u"Greek"},     {u"hu", u"Hungarian"},
      {u"id", u"Indonesian"},    {u"it", u"Italian"},   {u"ja", u"Japanese"},
      {u"ko", u"Korean"},        {u"lv", u"Latvian"},   {u"no", u"Norwegian"},
      {u"pl", u"Polish"},        {u"ro", u"Romanian"},  {u"ru", u"Russian"},
      {u"sk", u"Slovak"},        {u"es", u"Spanish"},   {u"sv", u"Swedish"},
      {u"tr", u"Turkish"},       {u"uk", u"Ukrainian"},
  }};
  return kLanguages;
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
