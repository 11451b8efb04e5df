#pragma once
// The information panel as data: its tabs in order, and the Legend's rows
// with the image each explains. A new tab or key is one more entry here.
#include <array>
#include <cstdint>

#include "aids/InformationRows.h"
#include "i18n/Translate.h"

namespace zelkora {

enum class InformationTab : std::uint8_t { Inspector, Legend, Which };

struct InformationTabInfo {
  InformationTab tab;
  const char16_t* caption;  // English; translated when shown
  std::int32_t image;       // in the tab image list
};

inline constexpr std::array<InformationTabInfo, 3> kInformationTabs{{
    // TRANSLATORS: window: main
    {InformationTab::Inspector, N_(u"&Inspector"), 0},
    // TRANSLATORS: window: main
    {InformationTab::Legend, N_(u"Legen&d"), 1},
    // TRANSLATORS: window: main
    {InformationTab::Which, N_(u"&Which"), -1},
}};

struct LegendRow {
  const char16_t* text;  // English; translated each time it is shown
  std::int32_t image;    // in the information panel's image list
};

inline constexpr std::array<LegendRow, 6> kLegendRows{{
    {N_(u"A text string"), InformationImage::String},
    {N_(u"An expandable string is a string that contains unexpanded references to environment variables "
        u"(for example, '%PATH%')"),
     InformationImage::ExpandString},
    {N_(u"Special read-only variable"), InformationImage::ReadOnly},
    {N_(u"Variable contains errors (invalid path or you have no access to it, value exceeds length limit, etc)"),
     InformationImage::Error},
    {N_(u"Variable is in the exclude list"), InformationImage::Warning},
    {N_(u"Element names a directory that an earlier element of the variable, or the same variable in the system "
        u"variables, names as well"),
     InformationImage::Duplicate},
}};

}  // namespace zelkora
