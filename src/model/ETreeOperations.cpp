// TETree: the undoable operations and the hooks of the in-place editor.
#include <unordered_map>

#include "base/Prompts.h"
#include "i18n/Translate.h"
#include "model/ETree.h"
#include "model/EnteredText.h"
#include "base/FileSystem.h"
#include "base/TextServices.h"
#include "model/ValueList.h"
#include "model/VariableNameRules.h"

namespace zelkora {
namespace {

// False, after saying why, when `variable`'s elements with `pieces` in place
// of `replaced` of them from `at` on would not come back whole from a save:
// an element with an unbalanced quote would take in the ones after it.
bool KeepsNeighbours(const TETree& tree, const TreeNode& variable, std::size_t at, std::size_t replaced,
                     const std::vector<std::u16string>& pieces, IPrompts& prompts) {
  // Builds the list of texts the variable would hold after the change: the elements before `at`,
  // then `pieces`, then the elements after the `replaced` ones. For example, with four elements,
  // at=1, replaced=1 and pieces {a, b}, the list is e0, a, b, e2, e3.
  std::vector<std::u16string> texts;
  const auto& children = variable.Children();
  for (std::size_t i = 0; i < at; ++i) texts.push_back(tree.GetElement(*children[i]));
  texts.insert(texts.end(), pieces.begin(), pieces.end());
  for (std::size_t i = at + replaced; i < children.size(); ++i) texts.push_back(tree.GetElement(*children[i]));
  // The whole list is checked at once, because a quote in one element affects how the elements
  // after it are read back.
  const std::optional<std::u16string> swallowing = SwallowingElement(texts);
  if (swallowing) prompts.ShowMessage(UnbalancedQuoteMessage(*swallowing), MessageKind::Error);
  return !swallowing;
}

}  // namespace

// With no undo stack attached, the operations still run but record no step.
void TETree::Push() {
  if (undoStack_ != nullptr) undoStack_->Push();
}

// CancelEdit calls this to take back the step pushed for a freshly added node.
void TETree::undo() {
  if (undoStack_ != nullptr) undoStack_->Undo();
}

// ---- Adding -----------------------------------------------------------------

// A new element goes first under a focused variable, right after a focused
// element.
TreeNode& TETree::InsertAtFocus(std::u16string_view value) {
  // focused_ must not be null. The element is inserted at index 0 of a focused variable, or at the
  // focused element's index plus one in its parent.
  TreeNode& focused = *focused_;
  if (focused.IsVariable()) return InsertElement(focused, 0, std::u16string(value));
  return InsertElement(*focused.parent_, IndexOf(focused) + 1, std::u16string(value));
}

// Only the first value goes to the focus; each later value goes right after the one before, so the
// given order is kept. For example, with focus on element 2 and values {x, y}, x lands at 3 and y
// at 4. With no values, nothing is inserted and null is passed to ActivateNode.
void TETree::AddElements(std::vector<std::u16string> values) {
  TreeNode* first = nullptr;
  {
    UpdateBatch batch(*this);
    TreeNode* previous = nullptr;
    for (std::u16string& value : values) {
      TreeNode& element = previous == nullptr
                           ? InsertAtFocus(value)
                           : InsertElement(*previous->parent_, IndexOf(*previous) + 1, std::move(value));
      if (first == nullptr) first = &element;
      previous = &element;
    }
  }
  // Called after the batch has closed.
  ActivateNode(first);
}

// Records no undo step of its own; callers push first.
void TETree::AddEmptyElement() {
  UpdateBatch batch(*this);
  ActivateNode(&InsertAtFocus(u""));
}

void TETree::UndoableAddElement(std::u16string_view value) {
  // Commits any pending in-place edit before the focus and its variable are read.
  FinishEditing();
  const TreeNode& variable = GetVariableNode(*focused_);
  const bool split = IsSplitName(GetVariableName(variable));
  std::optional<std::vector<std::u16string>> elements = ElementsOfEnteredText(value, split);
  if (!elements) {
    services_.prompts.ShowMessage(EnteredTextRefusal(value, split), MessageKind::Error);
    return;
  }
  // Uses the same position that InsertAtFocus will use, so the neighbour check sees the layout the
  // insert will actually produce.
  const std::size_t at = focused_->IsVariable() ? 0 : IndexOf(*focused_) + 1;
  if (!KeepsNeighbours(*this, variable, at, 0, *elements, services_.prompts)) return;
  // Pushed only after both checks pass, so a refused entry leaves no undo step.
  Push();
  AddElements(std::move(*elements));
}

void TETree::UndoableAddEmptyElement() {
  FinishEditing();
  Push();
  AddEmptyElement();
  // Marks the editor as opened on a just-added node. Escape then undoes this push, and
  // RenameVariable and ChangeElementText skip their own push, so the add and its first edit form
  // one undo step.
  isOnEdited_ = false;
  if (observer_ != nullptr) observer_->StartEdit(*focused_);
}

void TETree::UndoableAddEmptyVariable(std::u16string_view name, TRegDataType datatype, bool readOnly) {
  Push();
  TreeNode* element = nullptr;
  {
    UpdateBatch batch(*this);
    TreeNode& variable = AddVariable(name, u"", datatype, readOnly);
    // This relies on AddVariable giving the new variable at least one element, even when the value
    // is empty.
    element = variable.children_.front().get();
    ActivateNode(element);
  }
  isOnEdited_ = false;
  if (observer_ != nullptr) observer_->StartEdit(*element);
}

void TETree::UndoableAddVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype,
                                 bool readOnly) {
  Push();
  AddVariable(name, value, datatype, readOnly);
}

void TETree::UndoableReplaceVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype) {
  Push();
  UpdateBatch batch(*this);
  // The caller must make sure a variable with this name exists; the result is used without a
  // check.
  TreeNode* variable = FindVariable(name);
  variable->var_->SetDataType(datatype);
  NotifyNodeChanged(*variable);
  SetVariableValue(*variable, value);
  ActivateNode(variable);
}

// ---- Changing -----------------------------------------------------------------

void TETree::UndoableChangeType() {
  Push();
  UpdateBatch batch(*this);
  TreeNode& variable = GetVariableNode(*focused_);
  TVarData& var = *variable.var_;
  var.SetDataType(ToggledDataType(var.GetDataType()));
  // Each element row is notified too, because whether its text is expanded depends on the type:
  // rdString is shown as written.
  NotifyNodeChanged(variable);
  for (const auto& element : variable.children_) NotifyNodeChanged(*element);
}

void TETree::UndoableCleanupPaths() {
  Push();
  UpdateBatch batch(*this);
  // The whole value is cleaned in one call, under one undo step.
  SetVariableValue(*focused_, CleanupValue(GetVariableName(*focused_), GetVariableValue(*focused_)));
}

// direction is -1 or +1. The focus must be an element that has a sibling in that direction,
// because the index is not range-checked. Swapping the owning pointers moves the nodes without
// reallocating them, so `moved` stays valid.
void TETree::MoveFocusedElement(int direction) {
  FinishEditing();
  Push();
  UpdateBatch batch(*this);
  TreeNode* moved = focused_;
  auto& siblings = moved->parent_->children_;
  const std::size_t index = IndexOf(*moved);
  std::swap(siblings[index], siblings[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(index) + direction)]);
  MarkStructureChanged();
  ActivateNode(moved);
}

void TETree::UndoableMoveUp() { MoveFocusedElement(-1); }

void TETree::UndoableMoveDown() { MoveFocusedElement(+1); }

void TETree::UndoableDoSomething(const std::function<std::optional<std::u16string>(const TreeNode&)>& proc) {
  Push();
  UpdateBatch batch(*this);
  TreeNode& focused = *focused_;
  // Results are gathered first and applied afterwards. ReplaceTexts may insert siblings, which
  // would disturb the loop over children_, and gathering first also lets proc see the tree
  // unchanged. A nullopt result leaves that element as it is.
  std::vector<std::pair<TreeNode*, std::u16string>> results;
  const auto apply = [&](TreeNode& element) {
    std::optional<std::u16string> text = proc(element);
    if (text) results.emplace_back(&element, std::move(*text));
  };
  if (focused.IsVariable()) {
    for (const auto& element : focused.children_) apply(*element);
  } else {
    apply(focused);
  }
  ReplaceTexts(std::move(results));
}

void TETree::ReplaceTexts(std::vector<std::pair<TreeNode*, std::u16string>> results) {
  // A result holding ";" (an expansion, say) becomes as many elements as a
  // save and a reload would make of it.
  for (auto& [element, text] : results) {
    const bool split = IsSplitName(GetVariableName(GetVariableNode(*element)));
    // For example, "C:\a;C:\b" under a split name becomes two elements, with the first replacing
    // the original. Under any other name, the text stays one element.
    if (!split || text.find(u';') == std::u16string::npos) {
      element->elem_->SetElement(std::move(text));
      NotifyNodeChanged(*element);
      continue;
    }
    std::vector<std::u16string> pieces;
    SplitValue(text, pieces);
    ReplaceElement(*element, std::move(pieces));
  }
}

// pieces must not be empty. The first piece replaces the element's text, and each further piece is
// inserted after the one before it. For example, with the element at 2 and pieces {a, b, c}, a
// stays at 2, b goes to 3 and c to 4.
void TETree::ReplaceElement(TreeNode& element, std::vector<std::u16string> pieces) {
  UpdateBatch batch(*this);
  element.elem_->SetElement(std::move(pieces.front()));
  NotifyNodeChanged(element);
  TreeNode& variable = *element.parent_;
  std::size_t at = IndexOf(element);
  for (std::size_t i = 1; i < pieces.size(); ++i) InsertElement(variable, ++at, std::move(pieces[i]));
}

void TETree::UndoableInline() {
  // An element whose references loop keeps its text rather than taking the
  // loop message.
  UndoableDoSomething([this](const TreeNode& element) -> std::optional<std::u16string> {
    const std::u16string& text = GetElement(element);
    // rdString elements return their own text, so they are rewritten unchanged.
    if (GetVariableType(element) == TRegDataType::rdString) return text;
    return ExpandVariables(text);
  });
}

void TETree::UndoableLong2Short() {
  // The snapshot is taken first, the paths are converted outside the tree, and the results are
  // applied only where the snapshot still holds.
  const PathConversion conversion = BeginPathConversion(PathForm::Short);
  std::vector<std::u16string> texts;
  for (const auto& element : conversion.elements) texts.push_back(element.second);
  FinishPathConversion(conversion, ConvertPaths(services_.fileSystem, texts, PathForm::Short));
}

void TETree::UndoableShort2Long() {
  const PathConversion conversion = BeginPathConversion(PathForm::Long);
  std::vector<std::u16string> texts;
  for (const auto& element : conversion.elements) texts.push_back(element.second);
  FinishPathConversion(conversion, ConvertPaths(services_.fileSystem, texts, PathForm::Long));
}

PathConversion TETree::BeginPathConversion(PathForm form) const {
  PathConversion conversion{form, {}};
  // With no focus the snapshot is empty, and FinishPathConversion then returns false without
  // pushing.
  if (focused_ == nullptr) return conversion;
  if (focused_->IsVariable()) {
    for (const auto& element : focused_->children_) conversion.elements.emplace_back(element.get(), GetElement(*element));
  } else {
    conversion.elements.emplace_back(focused_, GetElement(*focused_));
  }
  return conversion;
}

bool TETree::FinishPathConversion(const PathConversion& conversion,
                                  const std::vector<std::optional<std::u16string>>& converted) {
  // Elements may have gone meanwhile: only those still here are touched.
  std::unordered_map<const TreeNode*, TreeNode*> present;
  // Snapshot pointers are used only as lookup keys and are never dereferenced, so a node deleted
  // in the meantime is never touched.
  for (const auto& variable : variables_) {
    for (const auto& element : variable->children_) present.emplace(element.get(), element.get());
  }
  std::vector<std::pair<TreeNode*, std::u16string>> results;
  for (std::size_t i = 0; i < conversion.elements.size() && i < converted.size(); ++i) {
    const auto& [node, text] = conversion.elements[i];
    const auto found = present.find(node);
    // A pair is skipped when its conversion failed, its element is gone, or its text has changed
    // since the snapshot. Pairs beyond the shorter of the two lists are ignored.
    if (!converted[i] || found == present.end() || GetElement(*found->second) != text) continue;
    results.emplace_back(found->second, *converted[i]);
  }
  if (results.empty()) return false;
  // Pushed only when something will change, so no empty undo step is recorded.
  Push();
  UpdateBatch batch(*this);
  ReplaceTexts(std::move(results));
  return true;
}

void TETree::SetElement(std::u16string_view path) {
  FinishEditing();
  TreeNode& element = *focused_;
  // For a split variable, the path is put into element form. ChangeElementText then does the
  // checks and the push.
  const bool split = IsSplitName(GetVariableName(*element.parent_));
  ChangeElementText(element, split ? PathAsElement(path) : std::u16string(path));
}

void TETree::DeleteSelectedNodes() {
  Push();
  UpdateBatch batch(*this);
  TreeNode* selected = nullptr;
  // Only the last selected node in tree order is deleted, because each later match overwrites
  // `selected`.
  for (const auto& variable : variables_) {
    if (variable->selected_) selected = variable.get();
    for (const auto& element : variable->children_) {
      if (element->selected_) selected = element.get();
    }
  }
  if (selected == nullptr) return;

  // The new focus is the next visible sibling of the focused node; failing that, the nearest
  // visible sibling before it; failing that, its parent.
  TreeNode* chosen = nullptr;
  if (focused_ != nullptr) {
    const auto& siblings = focused_->parent_ ? focused_->parent_->children_ : variables_;
    const std::size_t index = IndexOf(*focused_);
    for (std::size_t i = index + 1; i < siblings.size() && chosen == nullptr; ++i) {
      if (siblings[i]->visible_) chosen = siblings[i].get();
    }
    for (std::size_t i = index; i > 0 && chosen == nullptr; --i) {
      if (siblings[i - 1]->visible_) chosen = siblings[i - 1].get();
    }
    if (chosen == nullptr) chosen = focused_->parent_;
  }
  // A choice that is the deleted node, or one of its elements, would not exist after DeleteNode.
  if (chosen == selected || (chosen != nullptr && chosen->parent_ == selected)) chosen = nullptr;
  DeleteNode(*selected);
  ActivateNode(chosen);
}

// ---- In-place editing ---------------------------------------------------------

bool TETree::CanEdit(const TreeNode& node) const { return !GetVariableReadOnly(node); }

std::u16string TETree::GetEditText(const TreeNode& node) const {
  return node.IsVariable() ? GetVariableName(node) : GetElement(node);
}

void TETree::AcceptEdit(TreeNode& node, std::u16string_view newText) {
  // An unchanged text skips NewText, so it adds no undo step. The flag is reset either way, which
  // ends the just-added state.
  if (newText != GetEditText(node)) NewText(node, newText);
  isOnEdited_ = true;
}

void TETree::CancelEdit(bool byEscape) {
  // Read before the flag is reset, because the reset would hide whether the node was just added.
  const bool editOfAddedNode = !isOnEdited_;
  isOnEdited_ = true;
  // Repaints the row so that it shows the stored text again.
  if (focused_ != nullptr) NotifyNodeChanged(*focused_);
  if (byEscape && editOfAddedNode) undo();
}

void TETree::NewText(TreeNode& node, std::u16string_view newText) {
  if (node.IsVariable()) {
    RenameVariable(node, newText);
  } else {
    ChangeElementText(node, newText);
  }
}

void TETree::RenameVariable(TreeNode& variable, std::u16string_view newName) {
  const std::u16string& oldName = GetVariableName(variable);
  // The checks run in order: a name that cannot be stored, then no change at all, then a clash
  // with another variable, then a clash with a value of another type.
  if (std::optional<std::u16string> problem = VariableNameProblem(newName)) {
    services_.prompts.ShowMessage(*problem, MessageKind::Error);
    return;
  }
  if (newName == oldName) return;
  // SameName lets a rename that only changes letter case pass, even though the old name still
  // "exists".
  if (!SameName(newName, oldName) && IsExist(newName)) {
    services_.prompts.ShowMessage(FormatText(_(u"Variable '%s' already exists"), newName), MessageKind::Error);
    return;
  }
  // Saving would write a string over it.
  if (HasOtherTypeValue(newName)) {
    services_.prompts.ShowMessage(_(u"A value of another type already has this name"), MessageKind::Error);
    return;
  }
  // While the just-added state holds, the add's step already covers this rename.
  if (isOnEdited_) Push();
  UpdateBatch batch(*this);
  variable.var_->SetVariableName(std::u16string(newName));
  NotifyNodeChanged(variable);
  // The exclusion list may treat the new name differently.
  Resplit(variable);
}

void TETree::ChangeElementText(TreeNode& element, std::u16string_view newText) {
  const bool split = IsSplitName(GetVariableName(*element.parent_));
  std::optional<std::vector<std::u16string>> pieces = ElementsOfEnteredText(newText, split);
  // On refusal the element is notified, so its row goes back to the old text.
  if (!pieces) {
    services_.prompts.ShowMessage(EnteredTextRefusal(newText, split), MessageKind::Error);
    NotifyNodeChanged(element);
    return;
  }
  // replaced is 1 because the element itself gives way to the pieces.
  if (!KeepsNeighbours(*this, *element.parent_, IndexOf(element), 1, *pieces, services_.prompts)) {
    NotifyNodeChanged(element);
    return;
  }
  // As in RenameVariable, a just-added element shares the add's undo step.
  if (isOnEdited_) Push();
  ReplaceElement(element, std::move(*pieces));
}

}  // namespace zelkora
