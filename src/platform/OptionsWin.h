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

// The executable's own path with ".ini" for its extension; empty when the
// system cannot name the executable.
std::u16string ProgramIniPath();

// Never null; it reads nothing but the INI file's attributes, and an INI file
// that cannot be probed counts as missing.
[[nodiscard]] std::unique_ptr<TOptions> CreateOptions(std::u16string_view iniPath, IRegistry& registry,
                                                      std::vector<ToolbarRecord> toolbars);

}  // namespace zelkora::platform
