#pragma once
// The translation catalogues embedded in the running program file, as RCDATA
// resources named locale\CODE\LC_MESSAGES\default.mo.
#include "i18n/LanguageSelection.h"

namespace zelkora::platform {

class ResourceCatalogues final : public CatalogueSource {
 public:
  // The codes as the resource compiler stored them (upper case); empty when
  // the program holds none or they cannot be listed.
  std::vector<std::u16string> Codes() const override;
  // nullopt when there is no such catalogue or it cannot be loaded.
  std::optional<std::string> Read(std::u16string_view code) const override;
};

}  // namespace zelkora::platform
