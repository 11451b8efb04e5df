#pragma once
// "Restore": the history of saves, newest first, and any registry script
// the user opens; for the chosen one, what restoring it would change. The
// Restore button applies it to the trees as one undoable step.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace zelkora {
class Editor;
}

namespace zelkora::ui {

struct TfrmRestore {
  // `historyFolder`: where the history lives; nullopt when none is kept.
  // `chooseScript` asks for a file to open (nullopt: cancelled); unset, the
  // system's open dialog asks. True when a script was restored.
  static bool createAndShowModal(HWND owner, Editor& editor, const std::optional<std::u16string>& historyFolder,
                                 const std::function<std::optional<std::u16string>()>& chooseScript);
};

}  // namespace zelkora::ui
