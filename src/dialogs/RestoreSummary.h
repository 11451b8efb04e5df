#pragma once
// The text the "Restore" dialog shows for a script: what restoring it would
// change in each scope, and what it leaves out.
#include <string>

#include "editor/Editor.h"

namespace zelkora {

std::u16string RestoreSummary(const RestorePreview& preview);

}  // namespace zelkora
