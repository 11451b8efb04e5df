#include "model/TreePlace.h"

#include "model/ETree.h"
#include "base/TextServices.h"

namespace zelkora {
namespace {

TreeNode* FindPlaced(const TETree& tree, const TreePlace::Variable& wanted) {
  for (const auto& variable : tree.Variables()) {
    if (tree.GetVariableReadOnly(*variable) == wanted.readOnly && SameName(tree.GetVariableName(*variable), wanted.name)) {
      return variable.get();
    }
  }
  return nullptr;
}

TreeNode* FindElement(const TETree& tree, const TreeNode& variable, std::size_t position, std::u16string_view text) {
  const auto& elements = variable.Children();
  if (elements.empty()) return nullptr;
  // The occurrence of the text nearest the old position, the earlier on a tie.
  TreeNode* nearest = nullptr;
  std::size_t distance = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (tree.GetElement(*elements[i]) != text) continue;
    const std::size_t gap = i > position ? i - position : position - i;
    if (nearest == nullptr || gap < distance) {
      nearest = elements[i].get();
      distance = gap;
    }
  }
  if (nearest != nullptr) return nearest;
  return elements[position < elements.size() ? position : elements.size() - 1].get();
}

}  // namespace

TreePlace CapturePlace(const TETree& tree) {
  TreePlace place;
  for (const auto& variable : tree.Variables()) {
    if (variable->IsExpanded()) place.expanded.push_back({tree.GetVariableName(*variable), tree.GetVariableReadOnly(*variable)});
  }
  if (const TreeNode* focused = tree.GetFocusedNode()) {
    const TreeNode& variable = TETree::GetVariableNode(*focused);
    TreePlace::Focus focus{{tree.GetVariableName(variable), tree.GetVariableReadOnly(variable)}, std::nullopt, u""};
    if (!focused->IsVariable()) {
      const auto& siblings = variable.Children();
      for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == focused) focus.element = i;
      }
      focus.text = tree.GetElement(*focused);
    }
    place.focus = std::move(focus);
  }
  return place;
}

void RestorePlace(TETree& tree, const TreePlace& place) {
  TETree::UpdateBatch batch(tree);
  for (const TreePlace::Variable& wanted : place.expanded) {
    if (TreeNode* variable = FindPlaced(tree, wanted); variable != nullptr && !variable->Children().empty()) {
      tree.SetExpanded(*variable, true);
    }
  }
  TreeNode* focus = nullptr;
  if (place.focus) {
    focus = FindPlaced(tree, place.focus->variable);
    if (focus != nullptr && place.focus->element) {
      if (TreeNode* element = FindElement(tree, *focus, *place.focus->element, place.focus->text)) focus = element;
    }
  }
  if (focus == nullptr || !focus->IsVisible()) focus = tree.GetFirstVisible();
  tree.ActivateNode(focus);
}

}  // namespace zelkora
