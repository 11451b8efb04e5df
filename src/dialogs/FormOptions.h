#pragma once
// "Options": four switches of the options and the exclusion list. The list
// is edited on a copy; only OK puts the copy into the live list (the trees
// re-split through its change handlers) and saves the options, letting a
// save error through.
#include <windows.h>

namespace zelkora {
class TOptions;
}

namespace zelkora::ui {

struct TfrmOptions {
  // True when closed with OK.
  static bool createAndShowModal(HWND owner, TOptions& options);
};

}  // namespace zelkora::ui
