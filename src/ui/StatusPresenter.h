#pragma once
// What the status bar of the main window says: modified, the options' mode,
// the access to the system variables, and one notice, the editor's before
// the update check's.
#include <string>
#include <string_view>

#include "editor/Editor.h"
#include "settings/Options.h"
#include "ui/StatusBar.h"

namespace zelkora::ui {

class StatusPresenter {
 public:
  StatusPresenter(StatusBar& bar, const TOptions& options, bool hasWriteAccess);

  // Every field again from the editor's state; nothing without an editor.
  void Update(const Editor* editor);
  // The editor's progress of a save, painted at once.
  void ShowSaveStatus(int image, std::u16string_view text);
  // The update check's notice: stored in English and shown translated.
  void SetUpdateStatus(int image, std::u16string_view english, const Editor* editor);

 private:
  StatusBar& bar_;
  const TOptions& options_;
  bool hasWriteAccess_;
  int updateImage_ = -1;
  std::u16string updateStatus_;
};

}  // namespace zelkora::ui
