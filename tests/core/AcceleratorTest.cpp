#include <gtest/gtest.h>

#include <string>

#include "i18n/Accelerator.h"

namespace zelkora {
namespace {

TEST(Accelerator, ACaptionReadsWithoutItsLetterMark) {
  struct Case {
    std::u16string caption;
    std::u16string text;
  };
  const Case cases[] = {
      {u"&Save", u"Save"},
      {u"Refres&h", u"Refresh"},
      {u"保存(&S)", u"保存"},
      {u"バックアップ(&B)...", u"バックアップ..."},
      {u"Actualiser (&F)", u"Actualiser"},
      {u"Save && close", u"Save & close"},
      {u"&&&Both", u"&Both"},
      {u"No mark", u"No mark"},
      {u"(&&)", u"(&)"},
      {u"trailing &", u"trailing "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutAccelerator(c.caption), c.text) << std::string(c.caption.begin(), c.caption.end());
  }
}

}  // namespace
}  // namespace zelkora
