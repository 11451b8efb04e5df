#pragma once
// "Variable": one entry of the exclusion list, its name and its two flags,
// checked while they change.
#include <windows.h>

#include <string>

namespace zelkora {
class TExclusions;
}

namespace zelkora::ui {

struct TfrmExclusionVar {
  // Edits the entry `name` of `exclusions` (an empty name: a new entry).
  // On OK the entry is replaced by the one typed; true only after OK.
  static bool createAndShowModal(HWND owner, TExclusions& exclusions, const std::u16string& name);
};

}  // namespace zelkora::ui
