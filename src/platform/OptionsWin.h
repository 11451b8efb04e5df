#pragma once
// The options of this run over the real system: the mode decided from the
// INI file at `iniPath` (empty: none), the INI file or the registry as the
// store. Not loaded yet.
#include <memory>
#include <string_view>
#include <vector>

#include "settings/Options.h"
#include "system/Registry.h"

namespace zelkora::platform {

// The executable's own path with ".ini" for its extension.
std::u16string ProgramIniPath();

[[nodiscard]] std::unique_ptr<TOptions> CreateOptions(std::u16string_view iniPath, IRegistry& registry,
                                                      std::vector<ToolbarRecord> toolbars);

}  // namespace zelkora::platform
