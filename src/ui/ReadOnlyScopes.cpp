/*
 * Views whose tree the editor cannot save become non-editable with a grey background; the others
 * stay untouched.
 */
#include "ui/ReadOnlyScopes.h"

namespace zelkora::ui {

void ShowReadOnlyScopes(const Editor& editor, std::initializer_list<TreeView*> views) {
  for (TreeView* view : views) {
    if (view == nullptr || editor.CanSave(view->tree())) continue;
    view->SetEditable(false);
    view->SetBackground(kReadOnlyBackground);
  }
}

}  // namespace zelkora::ui
