// TETree: drag and drop of variables between the scopes and of elements
// between and within variables.
#include "base/Prompts.h"
#include "model/ETree.h"
#include "i18n/Translate.h"
#include "model/VariableNameRules.h"

namespace zelkora {

bool TETree::CanDrag(const TreeNode& node) const { return !GetVariableReadOnly(node); }

TETree::DropKind TETree::AcceptsDrop(const TETree* source, const TreeNode* over, bool editable) const {
  if (source == nullptr || !editable) return DropKind::Refused;
  const TreeNode* dragged = source->GetFocusedNode();
  if (dragged == nullptr || dragged == over) return DropKind::Refused;
  if (dragged->IsVariable()) {
    if (source == this) return DropKind::Refused;
    // As Paste: a read-only variable is never saved, so a value dropped over
    // it would be lost; a name that cannot be stored is never written.
    const std::u16string& name = source->GetVariableName(*dragged);
    const TreeNode* existing = FindVariable(name);
    if ((existing != nullptr && GetVariableReadOnly(*existing)) || VariableNameProblem(name)) return DropKind::Refused;
    return DropKind::Variable;
  }
  if (over == nullptr) return DropKind::Refused;
  const TreeNode& variable = GetVariableNode(*over);
  if (GetVariableReadOnly(variable) || !IsSplitName(GetVariableName(variable))) return DropKind::Refused;
  return DropKind::Element;
}

std::unique_ptr<TreeNode> TETree::DetachNode(TreeNode& node) {
  MarkStructureChanged();
  if (focused_ != nullptr && (focused_ == &node || focused_->parent_ == &node)) SetFocus(nullptr);
  auto& siblings = node.parent_ ? node.parent_->children_ : variables_;
  const auto at = siblings.begin() + static_cast<std::ptrdiff_t>(IndexOf(node));
  std::unique_ptr<TreeNode> detached = std::move(*at);
  siblings.erase(at);
  detached->selected_ = false;
  // In the other scope's key it has no stored name.
  detached->storedName_.clear();
  return detached;
}

bool TETree::DropVariable(TETree& source) {
  TreeNode& dragged = *source.GetFocusedNode();
  const std::u16string name = source.GetVariableName(dragged);
  TreeNode* existing = FindVariable(name);
  if (std::optional<std::u16string> problem = VariableNameProblem(name)) {
    services_.prompts.ShowMessage(*problem, MessageKind::Error);
    return false;
  }
  if (existing != nullptr && GetVariableReadOnly(*existing)) {
    services_.prompts.ShowMessage(FormatText(_(u"Variable '%s' is read-only"), name), MessageKind::Error);
    return false;
  }
  if (existing != nullptr &&
      services_.prompts.AskYesNo(FormatText(_(u"Variable '%s' already exists\r\nDo you want to overwrite it?"),
                                            name)) != ModalResult::Yes) {
    return false;
  }
  // Before the move: the one step covers both trees.
  Push();
  UpdateBatch sourceBatch(source);
  UpdateBatch batch(*this);
  if (existing != nullptr) DeleteNode(*existing);
  std::unique_ptr<TreeNode> moved = source.DetachNode(dragged);
  TreeNode* variable = moved.get();
  MarkStructureChanged();
  variables_.insert(variables_.begin(), std::move(moved));
  ActivateNode(variable);
  return true;
}

void TETree::DropElement(TETree& source, TreeNode& target, bool lower) {
  TreeNode& dragged = *source.GetFocusedNode();
  Push();
  UpdateBatch sourceBatch(source);
  UpdateBatch batch(*this);
  std::unique_ptr<TreeNode> moved = source.DetachNode(dragged);
  TreeNode& variable = GetVariableNode(target);
  // Counted after the element left: a move within one variable lands where
  // the user pointed.
  std::size_t index = 0;
  if (target.IsVariable()) {
    index = lower ? 0 : variable.children_.size();
  } else {
    index = IndexOf(target) + (lower ? 1 : 0);
  }
  TreeNode* element = moved.get();
  element->parent_ = &variable;
  element->visible_ = variable.visible_;
  MarkStructureChanged();
  variable.children_.insert(variable.children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  ActivateNode(element);
}

}  // namespace zelkora
