/*
 * Maps each toolbar band to the name the options store it under, and to its default dock row and
 * position. The main band sits alone on row 0; the interface and user bands sit side by side on
 * row 1. The same table drives the default records and the copying of visibility in both
 * directions.
 */
#include "ui/ToolbarBands.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkora::ui {
namespace {

constexpr std::u16string_view kMainToolbar = u"tbMain";
constexpr std::u16string_view kInterfaceToolbar = u"tbInterface";
constexpr std::u16string_view kUserToolbar = u"tbUser";

struct ToolbarBand {
  std::u16string_view name;
  MainToolbar::Band band;
  std::int32_t row;
  std::int32_t position;
};
constexpr ToolbarBand kToolbarBands[] = {
    {kMainToolbar, MainToolbar::Band::Main, 0, 0},
    {kInterfaceToolbar, MainToolbar::Band::Interface, 1, 0},
    {kUserToolbar, MainToolbar::Band::User, 1, 1},
};

}  // namespace

std::vector<ToolbarRecord> DefaultToolbarRecords() {
  std::vector<ToolbarRecord> toolbars;
  for (const ToolbarBand& band : kToolbarBands) {
    // Every band starts visible and docked.
    toolbars.push_back({std::u16string(band.name), true, u"tbxDockToolbar", band.row, band.position});
  }
  return toolbars;
}

void ShowStoredBands(MainToolbar& toolbar, TOptions& options) {
  for (const ToolbarBand& band : kToolbarBands) {
    // A band with no stored record keeps its present visibility.
    if (const ToolbarRecord* record = options.FindToolbar(band.name)) toolbar.SetBandVisible(band.band, record->visible);
  }
}

void StoreBands(const MainToolbar& toolbar, TOptions& options) {
  for (const ToolbarBand& band : kToolbarBands) {
    // Likewise, no record is added for a band that the options lack.
    if (ToolbarRecord* record = options.FindToolbar(band.name)) record->visible = toolbar.IsBandVisible(band.band);
  }
}

}  // namespace zelkora::ui
