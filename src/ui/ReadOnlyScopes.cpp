#include "ui/ReadOnlyScopes.h"

namespace zelkora::ui {

void ShowReadOnlyScopes(const TEditor& editor, std::initializer_list<TETreeView*> views) {
  for (TETreeView* view : views) {
    if (view == nullptr || editor.CanSave(view->tree())) continue;
    view->SetEditable(false);
    view->SetBackground(kReadOnlyBackground);
  }
}

}  // namespace zelkora::ui
