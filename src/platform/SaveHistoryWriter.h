#pragma once
// Writes the history entry of a save: what the keys of the trees about to
// be saved hold in the registry now, into the history folder.
#include <string>
#include <string_view>
#include <vector>

#include "system/Registry.h"

namespace zelkora {
class TETree;
}

namespace zelkora::platform {

// Throws TreeSaveError with a message for the user when the entry cannot be
// written; the save must then write nothing. Returns the names of the values
// the entry cannot hold (see WriteRegScript).
std::vector<std::u16string> WriteSaveHistory(IRegistry& registry, std::u16string_view folder, std::u16string_view userName,
                      const std::vector<const TETree*>& trees);

}  // namespace zelkora::platform
