// TETree: structure, batches, queries and the node changes without undo.
#include "model/ETree.h"

#include <algorithm>
#include <utility>

#include "base/TextServices.h"
#include "base/Utf8.h"
#include "model/ValueList.h"
#include "settings/Exclusions.h"

namespace zelkora {

// Keeps the UTF-16 message beside the UTF-8 text that std::runtime_error needs for what().
TreeSaveError::TreeSaveError(std::u16string message)
    : std::runtime_error(EncodeUtf8(message)), message_(std::move(message)) {}

// A variable node has no parent and owns a TVarData; the element constructor below sets a parent
// and a TElemData. Each constructor sets exactly one of the two records.
TreeNode::TreeNode(std::unique_ptr<TVarData> var) : var_(std::move(var)) {}

TreeNode::TreeNode(TreeNode* parent, std::unique_ptr<TElemData> elem) : parent_(parent), elem_(std::move(elem)) {}

// Returns whichever record the node owns, relying on the constructors having set exactly one.
TNodeData& TreeNode::Data() const {
  if (var_) return *var_;
  return *elem_;
}

// alive_ lives exactly as long as the tree; callbacks handed to other objects hold only a weak_ptr
// to it.
TETree::TETree(TreeServices services, IPushInterface* undo)
    : services_(services), alive_(std::make_shared<bool>(true)), undoStack_(undo) {}

TETree::~TETree() = default;

void TETree::SetExclusions(TExclusions* list) {
  exclusions_ = list;
  if (list == nullptr) return;
  // The list may outlive this tree and never forgets a handler.
  std::weak_ptr<bool> alive = alive_;
  // Once the tree is destroyed, the weak copy is expired, so a later change of the list runs
  // nothing instead of calling through a dangling this.
  list->AddOnChange([this, alive] {
    if (!alive.expired()) ResplitAll();
  });
}

// With no exclusion list set, every name counts as split and checked.
bool TETree::IsSplitName(std::u16string_view name) const {
  return exclusions_ == nullptr || exclusions_->isSplit(name);
}

bool TETree::IsCheckName(std::u16string_view name) const {
  return exclusions_ == nullptr || exclusions_->isCheck(name);
}

// Also accepts an element, because GetVariableNode climbs to its variable first.
TVarData& TETree::VarOf(const TreeNode& variable) const { return *GetVariableNode(variable).var_; }

TElemData& TETree::ElemOf(const TreeNode& element) const { return *element.elem_; }

// ---- Batches and notifications ---------------------------------------------

void TETree::BeginUpdate() { ++updateCount_; }

// Batches nest, and only the outermost EndUpdate reports. The flags and the list are swapped out
// before any observer call, so a batch the observer starts begins from clean state. A structure
// change replaces the per-node reports with one StructureChanged, and the focus change is reported
// last.
void TETree::EndUpdate() {
  if (--updateCount_ > 0) return;
  const bool structure = std::exchange(structureChanged_, false);
  const bool focus = std::exchange(focusChanged_, false);
  std::vector<const TreeNode*> changed = std::exchange(changedNodes_, {});
  // Variables are sorted only here, so variables appended within a batch stay at the end until it
  // closes.
  if (structure) SortVariables();
  if (observer_ == nullptr) return;
  if (structure) {
    observer_->StructureChanged();
  } else {
    for (const TreeNode* node : changed) observer_->NodeChanged(*node);
  }
  if (focus) observer_->FocusChanged();
}

void TETree::MarkStructureChanged() {
  // The local batch makes a call made outside any batch report at once; inside a batch it only
  // sets the flag.
  UpdateBatch batch(*this);
  ++contentGeneration_;
  structureChanged_ = true;
}

void TETree::NotifyNodeChanged(const TreeNode& node) {
  UpdateBatch batch(*this);
  ++contentGeneration_;
  // A variable's row shows its whole value and the marks that depend on it:
  // whatever changes an element changes its variable's row as well.
  for (const TreeNode* changed : {&node, static_cast<const TreeNode*>(node.parent_)}) {
    // Each node is listed once, in the order it first changed; for a variable, parent_ is null and
    // is skipped.
    if (changed != nullptr && std::find(changedNodes_.begin(), changedNodes_.end(), changed) == changedNodes_.end()) {
      changedNodes_.push_back(changed);
    }
  }
}

void TETree::NotifyFocusChanged() {
  UpdateBatch batch(*this);
  focusChanged_ = true;
}

void TETree::SortVariables() {
  // The generation moves because the order changed, and FindVariable's "first in tree order"
  // depends on that order.
  ++contentGeneration_;
  // stable_sort keeps names that are equal under ASCII folding in their previous order, so the
  // first of them stays first.
  std::stable_sort(variables_.begin(), variables_.end(), [](const auto& a, const auto& b) {
    return CompareAsciiFolded(a->var_->GetVariableName(), b->var_->GetVariableName()) < 0;
  });
}

// ---- Structure ---------------------------------------------------------------

TreeNode& TETree::AppendVariable(std::unique_ptr<TVarData> record) {
  MarkStructureChanged();
  variables_.push_back(std::unique_ptr<TreeNode>(new TreeNode(std::move(record))));
  return *variables_.back();
}

TreeNode& TETree::InsertElement(TreeNode& variable, std::size_t index, std::u16string text) {
  MarkStructureChanged();
  auto node = std::unique_ptr<TreeNode>(new TreeNode(&variable, std::make_unique<TElemData>(std::move(text))));
  // An element added under a hidden variable is hidden too, matching what ShowReadOnly set on its
  // siblings.
  node->visible_ = variable.visible_;
  auto& children = variable.children_;
  // An index past the end appends: index 10 into 3 children inserts at position 3.
  index = std::min(index, children.size());
  return **children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

void TETree::FillElements(TreeNode& variable, std::u16string_view value) {
  // A variable whose name is not split keeps its whole value as one element.
  if (!IsSplitName(variable.var_->GetVariableName())) {
    InsertElement(variable, variable.children_.size(), std::u16string(value));
    return;
  }
  std::vector<std::u16string> pieces;
  SplitValue(value, pieces);
  variable.children_.reserve(variable.children_.size() + pieces.size());
  for (std::u16string& piece : pieces) InsertElement(variable, variable.children_.size(), std::move(piece));
}

// Linear in the number of siblings; a node not found among them yields siblings.size().
std::size_t TETree::IndexOf(const TreeNode& node) const {
  const auto& siblings = node.parent_ ? node.parent_->children_ : variables_;
  const auto it =
      std::find_if(siblings.begin(), siblings.end(), [&node](const auto& p) { return p.get() == &node; });
  return static_cast<std::size_t>(it - siblings.begin());
}

void TETree::DeleteNode(TreeNode& node) {
  MarkStructureChanged();
  // Focus is dropped first when it is on this node or on one of its elements, so focused_ never
  // points at a node that is about to be destroyed.
  if (focused_ != nullptr && (focused_ == &node || focused_->parent_ == &node)) SetFocus(nullptr);
  auto& siblings = node.parent_ ? node.parent_->children_ : variables_;
  // Erasing the owning pointer destroys the node and its elements; any reference to them is dead
  // afterwards.
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&node](const auto& p) { return p.get() == &node; }));
}

void TETree::DeleteChildren(TreeNode& variable) {
  // An empty variable reports no structure change.
  if (variable.children_.empty()) return;
  MarkStructureChanged();
  if (focused_ != nullptr && focused_->parent_ == &variable) SetFocus(nullptr);
  variable.children_.clear();
}

void TETree::SetFocus(TreeNode* node) {
  if (focused_ == node) return;
  focused_ = node;
  NotifyFocusChanged();
}

void TETree::Clear() {
  // One batch, so the structure and focus changes arrive together when Clear returns.
  UpdateBatch batch(*this);
  if (!variables_.empty()) MarkStructureChanged();
  // Focus is cleared before the nodes go, so it never dangles.
  SetFocus(nullptr);
  variables_.clear();
}

void TETree::SetExpanded(TreeNode& node, bool expanded) {
  node.expanded_ = expanded;
  if (!expanded) FocusVisibleVariable();
}

void TETree::FocusVisibleVariable() {
  // No command may act on a node the user cannot see: a collapse takes the
  // focus from its element to the element's variable.
  if (focused_ != nullptr && focused_->parent_ != nullptr && !focused_->parent_->expanded_) {
    ActivateNode(focused_->parent_);
  }
}

void TETree::FullExpand() {
  UpdateBatch batch(*this);
  // Only variables that have elements are marked expanded.
  for (const auto& variable : variables_) variable->expanded_ = !variable->children_.empty();
  MarkStructureChanged();
}

void TETree::FullCollapse() {
  UpdateBatch batch(*this);
  for (const auto& variable : variables_) variable->expanded_ = false;
  MarkStructureChanged();
  FocusVisibleVariable();
}

// ---- Queries -----------------------------------------------------------------

TreeNode& TETree::GetVariableNode(TreeNode& node) { return node.parent_ ? *node.parent_ : node; }

// A variable is its own variable node.
const TreeNode& TETree::GetVariableNode(const TreeNode& node) { return node.parent_ ? *node.parent_ : node; }

const std::u16string& TETree::GetVariableName(const TreeNode& variable) const {
  return VarOf(variable).GetVariableName();
}

TRegDataType TETree::GetVariableType(const TreeNode& variable) const { return VarOf(variable).GetDataType(); }

bool TETree::GetVariableReadOnly(const TreeNode& variable) const { return VarOf(variable).GetReadOnly(); }

const std::u16string& TETree::GetElement(const TreeNode& element) const { return ElemOf(element).GetElement(); }

// Joins with ';' and adds no escaping: elements "a", "" and "b" give "a;;b". No elements and a
// single empty element both give "".
std::u16string TETree::GetVariableValue(const TreeNode& node) const {
  std::u16string value;
  bool first = true;
  for (const auto& child : node.children_) {
    if (!first) value += u';';
    value += child->elem_->GetElement();
    first = false;
  }
  return value;
}

std::u16string TETree::GetNodeAsText(const TreeNode& node) const {
  if (!node.IsVariable()) return GetElement(node);
  return GetVariableName(node) + u"=" + GetVariableValue(node);
}

// The read-only check comes first, so a read-only variable gets 2 whatever its type; otherwise 0
// for rdString and 1 for any other type. An element gets its variable's image.
int TETree::GetImage(const TreeNode& node) const {
  const TVarData& var = VarOf(node);
  if (var.GetReadOnly()) return 2;
  return var.GetDataType() == TRegDataType::rdString ? 0 : 1;
}

TreeNode* TETree::FindVariable(std::u16string_view name) const {
  // Rebuilt lazily: every structure change, node change and sort moves contentGeneration_, so an
  // index built before a deletion is never consulted afterwards.
  if (nameIndexGeneration_ != contentGeneration_) {
    nameIndex_.clear();
    // Sparse buckets: a lookup rarely walks past the first name of one.
    nameIndex_.max_load_factor(0.5F);
    nameIndex_.reserve(variables_.size());
    // The first of equal names in tree order wins.
    for (const auto& variable : variables_) nameIndex_.emplace(variable->var_->GetVariableName(), variable.get());
    nameIndexGeneration_ = contentGeneration_;
  }
  const auto found = nameIndex_.find(name);
  return found == nameIndex_.end() ? nullptr : found->second;
}

bool TETree::IsExist(std::u16string_view variable) const { return FindVariable(variable) != nullptr; }

std::u16string TETree::GetValueByName(std::u16string_view name) const {
  const TreeNode* variable = FindVariable(name);
  return variable ? GetVariableValue(*variable) : std::u16string();
}

std::vector<std::u16string> TETree::GetVariablesStartedWith(std::u16string_view start) const {
  std::vector<std::u16string> result;
  for (const auto& variable : variables_) {
    // Names are returned and matched in %NAME% form: PATH becomes "%PATH%", which the start "%pa"
    // matches under ASCII folding. An empty start returns all of them.
    std::u16string text = u"%" + variable->var_->GetVariableName() + u"%";
    if (start.empty() || StartsWithAsciiFolded(text, start)) result.push_back(std::move(text));
  }
  return result;
}

TreeNode* TETree::GetFirstNode() const { return variables_.empty() ? nullptr : variables_.front().get(); }

// Pre-order: first child if any, else next sibling, else the parent's next sibling. After the last
// element of the last variable it returns null. Each step costs an IndexOf.
TreeNode* TETree::GetNextNode(const TreeNode& node) const {
  if (!node.children_.empty()) return node.children_.front().get();
  const TreeNode* current = &node;
  while (current != nullptr) {
    const auto& siblings = current->parent_ ? current->parent_->children_ : variables_;
    const std::size_t next = IndexOf(*current) + 1;
    if (next < siblings.size()) return siblings[next].get();
    current = current->parent_;
  }
  return nullptr;
}

TreeNode* TETree::GetFirstVisible() const {
  for (const auto& variable : variables_) {
    if (variable->visible_) return variable.get();
  }
  return nullptr;
}

bool TETree::FindText(std::u16string_view text, bool fromStart) {
  // Walked by position: stepping node by node would look each one up among
  // its siblings, quadratic in a variable of many elements.
  std::size_t variable = 0;
  std::size_t element = 0;  // 0: the variable itself; k + 1: its element k
  // Resumes just after the focus. On a variable, element 1 skips its name and starts at element 0.
  // On element k, k + 2 starts at k + 1: focus on element 0 starts at element 1.
  if (!fromStart && focused_ != nullptr) {
    const bool onVariable = focused_->IsVariable();
    variable = IndexOf(onVariable ? *focused_ : *focused_->parent_);
    element = onVariable ? 1 : IndexOf(*focused_) + 2;
  }
  const auto found = [&](TreeNode& node, const std::u16string& own) {
    if (!ContainsTextNoCase(own, text)) return false;
    ActivateNode(&node);
    return true;
  };
  // The reset to 0 applies only after the first variable, so later variables have their names
  // searched too.
  for (; variable < variables_.size(); ++variable, element = 0) {
    TreeNode& node = *variables_[variable];
    // The search covers what the tree shows: a hidden node found would be
    // selected where nobody can see it.
    if (!node.visible_) continue;
    if (element == 0 && found(node, GetVariableName(node))) return true;
    for (std::size_t index = element == 0 ? 0 : element - 1; index < node.children_.size(); ++index) {
      if (found(*node.children_[index], GetElement(*node.children_[index]))) return true;
    }
  }
  return false;
}

// The start node itself is tested first. The walk wraps from the end to the first node and stops
// on coming back to the start, so each node is tested once and hidden ones never match.
TreeNode* TETree::FindTypeAhead(std::u16string_view typed, const TreeNode* start) const {
  TreeNode* first = GetFirstNode();
  if (first == nullptr || typed.empty()) return nullptr;
  const TreeNode* from = start ? start : first;
  const TreeNode* node = from;
  do {
    const std::u16string& own = node->IsVariable() ? GetVariableName(*node) : GetElement(*node);
    if (node->visible_ && StartsWithAsciiFolded(own, typed)) return const_cast<TreeNode*>(node);
    node = GetNextNode(*node);
    if (node == nullptr) node = first;
  } while (node != from);
  return nullptr;
}

// ---- Node changes ------------------------------------------------------------

void TETree::ActivateNode(TreeNode* node) {
  // All selections are cleared and only the nodes that were selected are reported, so exactly one
  // node, or none, ends selected.
  UpdateBatch batch(*this);
  for (const auto& variable : variables_) {
    if (variable->selected_) NotifyNodeChanged(*variable);
    variable->selected_ = false;
    for (const auto& element : variable->children_) {
      if (element->selected_) NotifyNodeChanged(*element);
      element->selected_ = false;
    }
  }
  if (node != nullptr) {
    node->selected_ = true;
    NotifyNodeChanged(*node);
    // Selecting an element under a collapsed variable expands that variable, so the selection is
    // visible.
    if (node->parent_ != nullptr && !node->parent_->expanded_) {
      node->parent_->expanded_ = true;
      MarkStructureChanged();
    }
  }
  SetFocus(node);
  // SetFocus reports only a move; this line also reports when the same node is activated again.
  NotifyFocusChanged();
}

TreeNode& TETree::AddVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype,
                           bool readOnly) {
  // The batch defers the sort, so the new variable moves to its sorted place only when the
  // outermost batch ends.
  UpdateBatch batch(*this);
  TreeNode& variable = AppendVariable(std::make_unique<TVarData>(std::u16string(name), datatype, readOnly));
  FillElements(variable, value);
  ActivateNode(&variable);
  return variable;
}

void TETree::SetVariableValue(TreeNode& variable, std::u16string_view value) {
  UpdateBatch batch(*this);
  // The elements are rebuilt from the value, split according to the current exclusion list.
  DeleteChildren(variable);
  FillElements(variable, value);
}

void TETree::Resplit(TreeNode& node) {
  UpdateBatch batch(*this);
  TreeNode& variable = GetVariableNode(node);
  const bool expanded = variable.expanded_;
  // A focused element goes with the old split; its variable takes the focus.
  const bool focusInside = focused_ != nullptr && focused_->parent_ == &variable;
  // The value is joined with ';' and split again, so a variable whose split setting changed gets
  // new elements. Expansion survives only if some elements remain.
  SetVariableValue(variable, GetVariableValue(variable));
  if (expanded) variable.expanded_ = !variable.children_.empty();
  if (focusInside) ActivateNode(&variable);
}

void TETree::ResplitAll() {
  UpdateBatch batch(*this);
  for (const auto& variable : variables_) Resplit(*variable);
}

void TETree::ShowReadOnly(bool isShow) {
  UpdateBatch batch(*this);
  for (const auto& variable : variables_) {
    const bool visible = isShow || !variable->var_->GetReadOnly();
    if (variable->visible_ == visible) continue;
    variable->visible_ = visible;
    for (const auto& element : variable->children_) element->visible_ = visible;
    MarkStructureChanged();
  }
  // When the focus is gone or hidden, the first visible variable is activated; if none is visible,
  // the focus stays where it was.
  if (focused_ == nullptr || !GetVariableNode(*focused_).visible_) {
    if (TreeNode* first = GetFirstVisible()) ActivateNode(first);
  }
}

void TETree::FinishEditing() {
  // With no observer set, nothing is told.
  if (observer_ != nullptr) observer_->FinishEdit();
}

}  // namespace zelkora
