#include "ui/InformationArea.h"

#include "aids/InformationRows.h"
#include "aids/Legend.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"

namespace zelkora::ui {

InformationArea::InformationArea(InformationAreaParts parts) : parts_(std::move(parts)) {}

void InformationArea::ShowPathElement(PathScope scope, std::size_t index) {
  TreeView* view = scope == PathScope::System ? parts_.systemView.get() : parts_.userView.get();
  if (view == nullptr) return;
  TETree& tree = view->tree();
  const TreeNode* variable = tree.FindVariable(u"PATH");
  // The trees may have changed since the row was made.
  if (variable == nullptr || index >= variable->Children().size()) return;
  SetFocus(view->hwnd());
  tree.ActivateNode(variable->Children()[index].get());
}

void InformationArea::Refresh(Editor& editor) {
  RefreshInspector(editor);
  // The page follows the trees as they are edited, and the file system.
  if (parts_.which && parts_.information.SelectedTab() == InformationTab::Which) parts_.which->Refresh();
}

void InformationArea::RefreshInspector(Editor& editor) {
  const bool shown = parts_.information.SelectedTab() == InformationTab::Inspector;
  const TETree* tree = editor.ActiveTree();
  const TreeNode* focused = tree != nullptr ? tree->GetFocusedNode() : nullptr;
  std::optional<InspectedVariable> inspected;
  // An element is described anew each time: its paths' names come later.
  if (shown && focused != nullptr && focused->IsVariable()) {
    const TETree& other = tree == &editor.SystemTree() ? editor.UserTree() : editor.SystemTree();
    inspected = InspectedVariable{tree, focused, tree->ContentGeneration(), other.ContentGeneration(),
                                  editor.ProbeCache().Generation()};
  }
  if (inspected && inspected == inspected_) return;
  inspected_ = inspected;
  UpdateInspector(parts_.information.Inspector(), tree, shown,
                  [&editor](std::u16string_view path) { return editor.ProbeCache().Names(path); });
}

bool InformationArea::TakeMnemonic(const std::function<bool(std::wstring_view caption)>& matches) {
  if (!IsWindowVisible(parts_.panel.hwnd())) return false;
  for (const InformationTabInfo& info : kInformationTabs) {
    if (!matches(platform::ToWide(_(info.caption)))) continue;
    parts_.information.SelectTab(info.tab);
    OnTabChanged();
    return true;
  }
  if (parts_.which && parts_.information.SelectedTab() == InformationTab::Which && matches(parts_.which->LabelText())) {
    SetFocus(parts_.which->edit());
    return true;
  }
  return false;
}

void InformationArea::OnTabChanged() {
  parts_.makePages();
  // The tabs never take the focus: the Which page's name box does, ready
  // for a name; otherwise the tree keeps it.
  if (parts_.which && parts_.information.SelectedTab() == InformationTab::Which) {
    parts_.which->Refresh();
    SetFocus(parts_.which->edit());
    return;
  }
  if (TreeView* view = parts_.activeView()) SetFocus(view->hwnd());
}

void InformationArea::Retranslate() {
  inspected_.reset();
  parts_.information.Retranslate();
  if (parts_.which) parts_.which->Retranslate();
}

}  // namespace zelkora::ui
