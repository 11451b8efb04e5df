#pragma once
// The toolbar bands as the options keep them: under their component names,
// with their dock rows and whether each shows.
#include <vector>

#include "settings/Options.h"
#include "ui/MainToolbar.h"

namespace zelkora::ui {

// The options' records of the bands, as a first start has them.
std::vector<ToolbarRecord> DefaultToolbarRecords();
// Each band shown or hidden as the options say.
void ShowStoredBands(MainToolbar& toolbar, TOptions& options);
// Whether each band shows, into the options.
void StoreBands(const MainToolbar& toolbar, TOptions& options);

}  // namespace zelkora::ui
