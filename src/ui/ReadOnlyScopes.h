#pragma once
// A scope without write access, or one that could not be read whole, is
// shown read-only: saving it could delete what was not read.
#include <windows.h>

#include <initializer_list>

#include "editor/Editor.h"
#include "ui/TreeView.h"

namespace zelkora::ui {

// The background of a tree that cannot be saved, in every skin.
constexpr COLORREF kReadOnlyBackground = RGB(240, 240, 240);

// Makes the views of the scopes the editor cannot save read-only; views not
// made yet (null) are passed over.
void ShowReadOnlyScopes(const Editor& editor, std::initializer_list<TreeView*> views);

}  // namespace zelkora::ui
