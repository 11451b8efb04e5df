#include "i18n/LanguageSelection.h"

#include <memory>

#include "i18n/MoCatalogue.h"
#include "i18n/Translate.h"

namespace zelkora {
namespace {

char16_t LowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

std::u16string& SelectedCode() {
  static std::u16string code = u"en";
  return code;
}

}  // namespace

bool SameCodeIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::optional<std::u16string> CatalogueCodeFor(std::u16string_view code, const std::vector<std::u16string>& codes) {
  for (const std::u16string& stored : codes) {
    if (SameCodeIgnoringCase(stored, code)) return stored;
  }
  if (code.size() > 2) {
    for (const std::u16string& stored : codes) {
      if (SameCodeIgnoringCase(stored, code.substr(0, 2))) return stored;
    }
  }
  return std::nullopt;
}

std::u16string SelectLanguage(std::u16string_view code, const CatalogueSource& source) {
  SelectedCode() = std::u16string(code);
  SetTranslator({});
  const std::optional<std::u16string> stored = CatalogueCodeFor(code, source.Codes());
  if (!stored) return {};
  const std::optional<std::string> bytes = source.Read(*stored);
  if (!bytes) return {};
  std::optional<MoCatalogue> catalogue = MoCatalogue::Parse(*bytes);
  if (!catalogue) return {};
  auto shared = std::make_shared<const MoCatalogue>(std::move(*catalogue));
  SetTranslator([shared](std::u16string_view english) {
    const std::optional<std::u16string_view> translated = shared->Find(english);
    return std::u16string(translated ? *translated : english);
  });
  return *stored;
}

std::u16string_view SelectedLanguageCode() { return SelectedCode(); }

}  // namespace zelkora
