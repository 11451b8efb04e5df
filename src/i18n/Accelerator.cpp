#include "i18n/Accelerator.h"

namespace zelkora {

std::u16string WithoutAccelerator(std::u16string_view caption) {
  std::u16string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char16_t unit = caption[i];
    if (unit == u'(' && i + 3 < caption.size() && caption[i + 1] == u'&' && caption[i + 2] != u'&' &&
        caption[i + 3] == u')') {
      // The bracketed letter goes whole, with the blank before it.
      while (!text.empty() && text.back() == u' ') text.pop_back();
      i += 3;
      continue;
    }
    if (unit == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') text.push_back(u'&');
      ++i;
      if (i < caption.size() && caption[i] != u'&') text.push_back(caption[i]);
      continue;
    }
    text.push_back(unit);
  }
  return text;
}

}  // namespace zelkora
