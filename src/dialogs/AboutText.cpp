#include "dialogs/AboutText.h"

#include "resources/Credits.h"
#include "i18n/Translate.h"
#include "base/TextServices.h"

namespace zelkora {

std::u16string AboutVersionLine(std::uint16_t major, std::uint16_t minor, std::uint16_t build) {
  return FormatText(_(u"Version %s build %s x64"),
                    {DecimalText(major) + u'.' + DecimalText(minor), DecimalText(build)});
}

std::vector<std::u16string> AboutCredits() {
  // Names and what they gave, in the makers' own words: not translated.
  return {
      std::u16string(ui::kIconSetCredit),
      u"The MinGW-w64 project (compiler and Windows headers)",
      u"The Wine project (running the tests on Linux)",
      u"GoogleTest (the test framework)",
  };
}

}  // namespace zelkora
