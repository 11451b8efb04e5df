#pragma once
// The translation catalogues embedded in the running program file, as RCDATA
// resources named locale\CODE\LC_MESSAGES\default.mo.
#include "i18n/LanguageSelection.h"

namespace zelkora::platform {

class ResourceCatalogues final : public CatalogueSource {
 public:
  // The codes as the resource compiler stored them (upper case).
  std::vector<std::u16string> Codes() const override;
  std::optional<std::string> Read(std::u16string_view code) const override;
};

}  // namespace zelkora::platform
