#pragma once
// TETree: the environment variables of one scope (system or user) as a tree
// model. Variables are the nodes of level 0, kept sorted by name with only
// a-z folded; the elements of a variable's value are its children (level 1),
// in the order they stand in the value. A value is never stored whole: it is
// always the elements joined with ";".
//
// The model knows no window. A view shows it through the queries and
// GetDisplay/GetHint, forwards the user's input to the operations below and
// hears about changes through ITreeObserver. Nodes are handed out as TreeNode*,
// owned by the tree: a pointer stays valid until its node is deleted, or
// until the whole tree is rebuilt by LoadFromRegistry, Clear or a snapshot
// restore (undo/redo).
//
// Changes come in two kinds:
//  - node changes (AddVariable, SetVariableValue, Resplit, ...) record
//    nothing and are for loading, the editor and tests;
//  - the Undoable... operations and the edit hooks (AcceptEdit, CancelEdit)
//    call the undo sink's Push before they change anything; the editor's
//    commands call them only when their enable rules hold, and each states
//    its precondition.
//
// Failures: PrepareSave throws TreeSaveError when the key cannot be opened
// or read, or a write would replace a value of another type; Commit lets
// the registry layer's RegistryError through when a value cannot be
// written; ReadSnapshot throws StreamFormatError on a
// malformed stream and then leaves the tree unchanged. Validation never
// throws. Everything else works on any state that the preconditions allow.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/EnvironmentMerge.h"
#include "model/NameHash.h"
#include "model/NodeInfo.h"
#include "model/PathConversion.h"
#include "model/SavePlan.h"
#include "model/TreeObserver.h"
#include "model/TreeSnapshot.h"
#include "model/UndoStack.h"
#include "system/Registry.h"

namespace zelkora {

class ByteReader;
class IFileSystem;
class IPrompts;
class IPathProbes;
class TExclusions;

// Why a text could not be expanded.
// The registry type of a variable's data type, and back (REG_SZ is the
// plain string; every other text type reads as expandable).
inline std::uint32_t RegTypeOf(TRegDataType type) {
  return type == TRegDataType::rdString ? RegType::String : RegType::ExpandString;
}
inline TRegDataType DataTypeOf(std::uint32_t type) {
  return type == RegType::String ? TRegDataType::rdString : TRegDataType::rdExpandString;
}

enum class ExpandFault : std::uint8_t { None, Loop, Length };

// One node: a variable (level 0, record TVarData) or an element (level 1,
// record TElemData). Its expanded, visible and selected state belongs to the
// model so that snapshots keep it.
class TreeNode {
 public:
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  bool IsVariable() const { return parent_ == nullptr; }
  int Level() const { return parent_ == nullptr ? 0 : 1; }
  // The variable of an element; nullptr for a variable.
  TreeNode* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TreeNode>>& Children() const { return children_; }

  bool IsExpanded() const { return expanded_; }
  // Hidden variables are read-only ones while ShowReadOnly(false) is in
  // force; an element is hidden together with its variable.
  bool IsVisible() const { return visible_; }
  bool IsSelected() const { return selected_; }

 private:
  friend class TETree;
  explicit TreeNode(std::unique_ptr<TVarData> var);
  TreeNode(TreeNode* parent, std::unique_ptr<TElemData> elem);

  TNodeData& Data() const;

  TreeNode* parent_ = nullptr;
  std::unique_ptr<TVarData> var_;
  std::unique_ptr<TElemData> elem_;
  std::vector<std::unique_ptr<TreeNode>> children_;
  bool expanded_ = false;
  bool visible_ = true;
  bool selected_ = false;
  // Variables: the name this one has in the key as loaded or last saved,
  // empty when it has none there (new, or moved from the other scope). A
  // rename is written as one change: the new name and the old one's delete.
  std::u16string storedName_;
  // Found by the last validation; not part of snapshots.
  ExpandFault expandFault_ = ExpandFault::None;
  // An element naming the same directory as an earlier element of its
  // variable, or as one of the same variable in the system scope: that
  // element's number from 1, 0 for none.
  std::uint32_t sameAsOwn_ = 0;
  std::uint32_t sameAsSystem_ = 0;
};

// The systems a tree reaches: all of them outlive it.
struct TreeServices {
  IRegistry& registry;
  IFileSystem& fileSystem;
  IPrompts& prompts;
};

enum class TextColour : std::uint8_t { Normal, Red, Grey };

// What validation finds wrong with a node, by kind, with the hint's text.
enum class ProblemKind : std::uint8_t { Name, WrongPath, Expansion, Length, DuplicateOfSystem, DuplicateOfOwn };
struct NodeProblem {
  ProblemKind kind;
  std::u16string text;
};
// Duplicates are warnings; the rest are errors.
inline bool IsWarning(ProblemKind kind) {
  return kind == ProblemKind::DuplicateOfSystem || kind == ProblemKind::DuplicateOfOwn;
}

// How one node is drawn.
struct NodeDisplay {
  std::u16string text;  // NAME=value for a variable, the text of an element
  int image = -1;       // variables: 0 plain string, 1 expandable, 2 read-only; elements: none
  bool errorMark = false;      // variables: draw image 3 over the image
  bool exclusionMark = false;  // variables: then draw image 4 there
  bool duplicateMark = false;  // elements: the directory is named elsewhere as well
  bool bold = false;
  TextColour colour = TextColour::Normal;  // Red and Grey only for unselected nodes
};

// The key could not be opened for writing; the message is translated.
class TreeSaveError : public std::runtime_error {
 public:
  explicit TreeSaveError(std::u16string message);
  const std::u16string& Message() const { return message_; }

 private:
  std::u16string message_;
};

class TETree {
 public:
  // Values longer than this many code units get the length error.
  static constexpr std::size_t kMaxValueLength = 2047;
  // The system's limit for one expanded value: a longer expansion is an error.
  static constexpr std::size_t kMaxExpandedLength = kMaxProgramValueLength;

  TETree(TreeServices services, IPushInterface* undo);
  ~TETree();
  TETree(const TETree&) = delete;
  TETree& operator=(const TETree&) = delete;

  // ---- Scope and wiring ----------------------------------------------------
  // Not owned. Registers a handler that re-splits every variable whenever the
  // list changes; the handler goes quiet once this tree is gone.
  void SetExclusions(TExclusions* list);
  void SetResolvingTree(TETree* tree) { resolvingTree_ = tree; }
  TETree* GetResolvingTree() const { return resolvingTree_; }
  // Not owned, may be null (then every Verify probes afresh). Shared by both
  // scopes so that a path is probed once per tick. A path it cannot answer
  // yet keeps the mark its element has.
  void SetProbeCache(IPathProbes* cache) {
    probeCache_ = cache;
    verified_.reset();
  }
  void SetUndoSink(IPushInterface* undo) { undoStack_ = undo; }
  void SetObserver(ITreeObserver* observer) { observer_ = observer; }
  RegRoot GetRoot() const { return root_; }
  const std::u16string& GetKey() const { return key_; }

  // ---- Registry ------------------------------------------------------------
  // Clears the tree and loads the REG_SZ and REG_EXPAND_SZ values of `key`;
  // a key that cannot be opened leaves the tree empty. When the key opens
  // but its values cannot all be read, the tree stays empty and LoadError
  // says why: the scope must not be saved for the rest of the run. No undo,
  // no focus.
  void LoadFromRegistry(RegRoot root, std::u16string_view key);
  // Empty unless a load failed part way.
  const std::u16string& LoadError() const { return loadError_; }
  // True when a value of a type other than REG_SZ and REG_EXPAND_SZ has
  // this name (the registry's rule) among the key's values as the tree means
  // them to be (KeyValues).
  bool HasOtherTypeValue(std::u16string_view name) const;
  // The key's values as the tree means them to be, byte for byte: each value
  // of another type the key is to hold, and the exact data of a string value,
  // which the save of its variable writes while the variable still reads as
  // that data (an embedded NUL, an odd length). Starts as the key's values of
  // other types as loaded; a restore sets it; undo and redo take it along, so
  // that a save writes, and deletes, the values of other types as the undo
  // history has them.
  const std::vector<RegValue>& KeyValues() const { return keyValues_; }
  void SetKeyValues(std::vector<RegValue> values);
  // The variable's exact data among KeyValues while it still reads as that
  // data; nullopt when a save writes its text.
  std::optional<std::vector<std::uint8_t>> ExactBytes(const TreeNode& variable) const;

  // A save in two steps, so that the editor can ask once about both trees
  // before either is written. Prepare opens the key, reads it again and
  // plans the difference between the key as loaded (or last saved) and the
  // tree now; it throws TreeSaveError, writing nothing, when the key cannot
  // be opened or read, or when a write would replace a value of another
  // type. Commit writes the plan; conflicting changes (values another
  // program changed since loading) only when `overwriteConflicts`.
  class PreparedSave {
   public:
    std::vector<std::u16string> ConflictNames() const { return plan_.ConflictNames(); }
    std::vector<ConflictSeen> Conflicts() const { return plan_.Conflicts(); }
    bool OutsideChanges() const { return plan_.outsideChanges; }
    bool HasChanges() const { return !plan_.changes.empty(); }
    // Reads the key again: false when another program changed a value this
    // save would write or delete since it was prepared (or the key can no
    // longer be read). Asked after every question and the history write,
    // right before Commit.
    bool StillCurrent() const;
    // True when a conflicting change was left out: the tree then still
    // holds something the key does not. A rename is left out whole when
    // either of its names conflicts.
    bool Commit(bool overwriteConflicts);

   private:
    friend class TETree;
    PreparedSave(TETree& tree, std::unique_ptr<IRegistryKey> key, SavePlan plan)
        : tree_(&tree), key_(std::move(key)), plan_(std::move(plan)) {}
    // `spelling`: the name the key holds the value under afterwards.
    void Write(const SaveChange& change, std::u16string_view spelling);
    void Delete(std::u16string_view name);

    TETree* tree_;
    std::unique_ptr<IRegistryKey> key_;
    SavePlan plan_;
  };
  PreparedSave PrepareSave();
  // True when a save would write something, or would be refused: the
  // writable variables differ from the key as loaded or last saved.
  bool HasUnsavedChanges() const;
  // Prepare and commit, asking through the prompts when values conflict.
  // False when the user cancelled or kept another program's values.
  bool SaveToRegistry();
  // Asks whether values another program changed meanwhile (`names`) are
  // overwritten (true) or kept (false); nullopt when the user cancels. No
  // names, no question: true.
  static std::optional<bool> AskAboutConflicts(IPrompts& prompts, const std::vector<std::u16string>& names);
  // Takes the last step back through the undo sink.
  void undo();

  // ---- Structure and state -------------------------------------------------
  const std::vector<std::unique_ptr<TreeNode>>& Variables() const { return variables_; }
  TreeNode* GetFocusedNode() const { return focused_; }
  // The view records the expanded state it shows; no notification unless a
  // collapse hides the focused element, whose variable then takes the focus.
  void SetExpanded(TreeNode& node, bool expanded);
  void FullExpand();
  // Collapses every variable; the focus moves as in SetExpanded.
  void FullCollapse();
  // Nested batches: the tree is sorted and the observer told once, at the
  // end of the outermost batch. UpdateBatch does this for a scope.
  void BeginUpdate();
  void EndUpdate();
  class UpdateBatch {
   public:
    explicit UpdateBatch(TETree& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~UpdateBatch() { tree_.EndUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

   private:
    TETree& tree_;
  };

  // ---- Node queries (a "variable node" argument must be of level 0) -------
  static bool IsVariable(const TreeNode& node) { return node.IsVariable(); }
  static TreeNode& GetVariableNode(TreeNode& node);
  static const TreeNode& GetVariableNode(const TreeNode& node);
  const std::u16string& GetVariableName(const TreeNode& variable) const;
  TRegDataType GetVariableType(const TreeNode& variable) const;
  bool GetVariableReadOnly(const TreeNode& variable) const;
  const std::u16string& GetElement(const TreeNode& element) const;
  // The children's texts joined with ";"; empty without children.
  std::u16string GetVariableValue(const TreeNode& node) const;
  // NAME=value for a variable, the text for an element.
  std::u16string GetNodeAsText(const TreeNode& node) const;
  int GetImage(const TreeNode& node) const;
  bool IsExist(std::u16string_view variable) const;
  // "%NAME%" of every variable, hidden ones included, in tree order, whose
  // text starts with `start` (a-z folded); all when `start` is empty.
  std::vector<std::u16string> GetVariablesStartedWith(std::u16string_view start) const;
  // Document order over all nodes: first child, next sibling, parent's next
  // sibling; nullptr after the last node.
  TreeNode* GetNextNode(const TreeNode& node) const;
  TreeNode* GetFirstNode() const;
  TreeNode* GetFirstVisible() const;
  // Activates the first node from the top (or from the node after the focused
  // one) whose own text contains `text` ignoring case by the user's locale;
  // collapsed nodes included, hidden ones not. False, and nothing changes,
  // on a miss.
  bool FindText(std::u16string_view text, bool fromStart);
  // The node from `start` on (wrapping around) whose own text starts with
  // `typed`, a-z folded: the view's type-ahead search over all nodes but
  // hidden ones.
  TreeNode* FindTypeAhead(std::u16string_view typed, const TreeNode* start) const;
  // The first variable in tree order whose name is the same as `name` by
  // the registry's rule; through an index rebuilt after changes.
  TreeNode* FindVariable(std::u16string_view name) const;
  std::u16string GetValueByName(std::u16string_view name) const;
  // A variable of this name has its value split into elements (the
  // exclusion list decides).
  bool IsSplitName(std::u16string_view name) const;

  // ---- Display -------------------------------------------------------------
  NodeDisplay GetDisplay(const TreeNode& node) const;
  // Errors and warnings as one text; empty means no hint.
  std::u16string GetHint(const TreeNode& node) const;

  // ---- Node changes without undo -------------------------------------------
  // Focuses the node and makes it the only selected one; its variable is
  // expanded so that the node can be shown.
  void ActivateNode(TreeNode* node);
  // Adds and activates a variable (no check for an existing name); its value
  // is split unless the exclusion list says otherwise.
  TreeNode& AddVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype,
                     bool readOnly);
  void SetVariableValue(TreeNode& variable, std::u16string_view value);
  // Applies the split rule anew to the node's variable, keeping its value
  // and its expanded state.
  void Resplit(TreeNode& node);
  void ResplitAll();
  // Hides the read-only variables or shows all; activates the first visible
  // variable when the focused node is hidden or nothing is focused.
  void ShowReadOnly(bool isShow);
  // Has the view accept an open in-place edit.
  void FinishEditing();
  void Clear();

  // ---- Resolution and validation -------------------------------------------
  // The value with %NAME% references expanded for rdExpandString variables
  // (against this tree, then the resolving tree), each referenced variable
  // once; "Infinite loop detected" when a variable's expansion needs that
  // variable, the length error when the result would exceed
  // kMaxExpandedLength.
  std::u16string GetVariableValueEx(const TreeNode& variable) const;
  std::u16string GetElementEx(const TreeNode& element) const;
  // Every element of the variable expanded as GetElementEx does, through one
  // resolver; nullopt for an element whose expansion fails.
  std::vector<std::optional<std::u16string>> GetElementsEx(const TreeNode& variable) const;
  // How long the variable is in a program's environment: expanded where
  // its type says so, and for a search path after the system's part.
  std::size_t ProgramValueLength(const TreeNode& variable) const;
  // Changes whenever names, values, types or the structure change.
  std::uint64_t ContentGeneration() const { return contentGeneration_; }
  // One validation pass over every variable; repaints only nodes whose
  // flag changes. With a probe cache, a pass over a tree that has not
  // changed since the last one, under the same cached answers, does nothing.
  void Verify();
  bool IsValid(const TreeNode& node) const;
  // Errors and duplicate warnings in the order the hint lists them.
  std::vector<NodeProblem> GetNodeProblems(const TreeNode& node) const;
  std::vector<std::u16string> GetNodeErrors(const TreeNode& node) const;
  std::vector<std::u16string> GetNodeWarnings(const TreeNode& node) const;

  // ---- Undoable operations (Push first) -------------------------------------
  // Precondition of each: a node is focused, unless told otherwise.
  // The focused variable is writable and split. Text with line breaks or
  // ";" outside quotes adds one element per part; text with other control
  // characters, or with an element that has an unbalanced quote or would
  // follow one, is refused with a message, and nothing changes.
  void UndoableAddElement(std::u16string_view value);
  // The focused variable is writable and split or empty; opens an edit.
  void UndoableAddEmptyElement();
  // No focus needed; opens an edit on the new variable's empty element.
  void UndoableAddEmptyVariable(std::u16string_view name, TRegDataType datatype, bool readOnly);
  // No focus needed.
  void UndoableAddVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype,
                           bool readOnly);
  // A variable named `name` exists; it takes `value` and `datatype`, as a
  // restore would, and keeps its name.
  void UndoableReplaceVariable(std::u16string_view name, std::u16string_view value, TRegDataType datatype);
  void UndoableChangeType();
  // The focused node is a variable.
  void UndoableCleanupPaths();
  // The focused node is an element with a previous / next sibling.
  void UndoableMoveUp();
  void UndoableMoveDown();
  // Replaces the focused element, or every element of the focused variable,
  // by its expanded text; an element whose references loop stays as it is.
  void UndoableInline();
  // Both ask the file system and wait for it: the window converts through
  // Begin/FinishPathConversion instead.
  void UndoableLong2Short();
  void UndoableShort2Long();
  // The focused element, or every element of the focused variable, with
  // its text now.
  PathConversion BeginPathConversion(PathForm form) const;
  // One undoable step: each element of `conversion` that is still in the
  // tree with the text it had takes its converted text (`converted`, in
  // the same order; nullopt keeps it). False, and no step, when none does.
  bool FinishPathConversion(const PathConversion& conversion,
                            const std::vector<std::optional<std::u16string>>& converted);
  // The focused node is an element; it takes `path` as its whole text, in
  // quotes in a split variable when the path holds ";", and is refused as
  // an accepted edit is.
  void SetElement(std::u16string_view path);
  // Deletes the selected node and activates its next visible sibling, else
  // its previous one, else its variable (nothing for a variable).
  void DeleteSelectedNodes();

  // ---- In-place editing ----------------------------------------------------
  // Nodes of read-only variables cannot be edited.
  bool CanEdit(const TreeNode& node) const;
  // The editor's starting text: a variable's name alone, an element's text.
  std::u16string GetEditText(const TreeNode& node) const;
  // The editor was accepted with `newText`. An unchanged text changes
  // nothing. A variable is renamed (a name that cannot be stored or the name
  // of another variable is refused with an error box); an element takes the
  // text, split into new elements after it as UndoableAddElement splits, or
  // refuses it as that does. Records an undo step unless the node was just
  // added.
  void AcceptEdit(TreeNode& node, std::u16string_view newText);
  // The editor was cancelled; with `byEscape`, an edit opened by an add
  // operation takes the add back.
  void CancelEdit(bool byEscape);
  // False only while the edit of a node that an add operation created is open.
  bool GetIsOnEdited() const { return isOnEdited_; }

  // ---- Drag and drop -------------------------------------------------------
  enum class DropKind : std::uint8_t { Refused, Variable, Element };
  // A drag may start on a node of a writable variable (the view adds that
  // its tree must be editable).
  bool CanDrag(const TreeNode& node) const;
  // What a drop of `source`'s focused node over `over` (null: no node under
  // the pointer) would do here. `source` is null for a drag that did not
  // start in a tree of this process; `editable` is false for a scope shown
  // read-only. A variable goes to the other scope only; an element goes
  // over a node of a writable, split variable.
  DropKind AcceptsDrop(const TETree* source, const TreeNode* over, bool editable) const;
  // Moves `source`'s focused variable here with its elements, asking first
  // when a variable of its name exists; that one is replaced. False, and
  // nothing changed, for any answer but Yes. One undo step for both trees.
  // Precondition: AcceptsDrop said Variable.
  bool DropVariable(TETree& source);
  // Moves `source`'s focused element next to `target`: over a variable, its
  // first element (`lower`: the lower part of the row) or its last; over an
  // element, right after it (`lower`) or right before it. One undo step.
  // Precondition: AcceptsDrop said Element.
  void DropElement(TETree& source, TreeNode& target, bool lower);

  // ---- Snapshots -----------------------------------------------------------
  // Every node with its record and its expanded, visible and selected state,
  // as one stream.
  std::vector<std::uint8_t> WriteSnapshot() const;
  // Rebuilds the tree from such a stream; nothing is focused afterwards.
  void ReadSnapshot(std::span<const std::uint8_t> stream);
  // The same content in shared chunks, reusing those of `previous` (an
  // earlier snapshot of this tree, may be null) whose bytes are unchanged.
  TreeSnapshot TakeSnapshot(const TreeSnapshot* previous) const;
  void RestoreSnapshot(const TreeSnapshot& snapshot);
  // Position of the focused node in document order (0 when none).
  std::uint32_t GetFocusIndex() const;
  // Activates the node `index` steps after the first one; none past the end.
  void FocusByIndex(std::uint32_t index);

 private:
  // The writable variables as a save would store them.
  std::vector<DesiredVariable> DesiredVariables() const;
  // After a save: a variable that is in the key now has its name there.
  void UpdateStoredNames();
  // What the key is known to hold under `name` now (nullopt: nothing).
  void Settle(std::u16string_view name, const std::optional<RegValue>& value);
  bool IsCheckName(std::u16string_view name) const;
  TVarData& VarOf(const TreeNode& variable) const;
  TElemData& ElemOf(const TreeNode& element) const;

  // Structure, inside a batch.
  TreeNode& AppendVariable(std::unique_ptr<TVarData> record);
  TreeNode& InsertElement(TreeNode& variable, std::size_t index, std::u16string text);
  void FillElements(TreeNode& variable, std::u16string_view value);
  void DeleteNode(TreeNode& node);
  // Takes the node out of the tree, unselected, for a move.
  std::unique_ptr<TreeNode> DetachNode(TreeNode& node);
  void DeleteChildren(TreeNode& variable);
  std::size_t IndexOf(const TreeNode& node) const;
  void SortVariables();
  void MarkStructureChanged();
  void NotifyNodeChanged(const TreeNode& node);
  void NotifyFocusChanged();
  void SetFocus(TreeNode* node);
  void FocusVisibleVariable();

  // Edit helpers.
  void Push();
  // Inserts the elements at the focus, in their order, and activates the first.
  void AddElements(std::vector<std::u16string> values);
  // The element takes the first piece; the others follow it as new elements.
  void ReplaceElement(TreeNode& element, std::vector<std::u16string> pieces);
  void AddEmptyElement();
  TreeNode& InsertAtFocus(std::u16string_view value);
  void MoveFocusedElement(int direction);
  void UndoableDoSomething(const std::function<std::optional<std::u16string>(const TreeNode&)>& proc);
  // Each element takes its new text; a split variable's element whose text
  // holds ";" becomes as many elements.
  void ReplaceTexts(std::vector<std::pair<TreeNode*, std::u16string>> results);
  void NewText(TreeNode& node, std::u16string_view newText);
  void RenameVariable(TreeNode& variable, std::u16string_view newName);
  void ChangeElementText(TreeNode& element, std::u16string_view newText);

  // Resolution and validation.
  class Resolver;
  // nullopt when the expansion fails.
  std::optional<std::u16string> ExpandVariables(std::u16string_view text) const;
  std::u16string ExpandedOrMessage(const TreeNode& variable, std::u16string_view text) const;
  static std::u16string FaultMessage(ExpandFault fault);
  bool IsVerifiedNow() const;
  void VerifyVariable(TreeNode& variable, Resolver& resolver, IPathProbes& probes);
  void MarkWrongPath(TreeNode& node, bool flag);
  void MarkExpandFault(TreeNode& node, ExpandFault fault);
  // `keys`: each element's PathKey, empty where it names no directory.
  void MarkDuplicates(TreeNode& variable, const std::vector<std::u16string>& keys);
  std::unordered_map<std::u16string, std::uint32_t> SystemPathKeys(std::u16string_view name) const;
  void NotifyVerdictChanged(const TreeNode& node);

  // Snapshots.
  std::vector<std::uint8_t> WriteVariableChunk(const TreeNode& variable) const;
  std::unique_ptr<TreeNode> ReadVariable(ByteReader& reader, std::span<const std::uint8_t> stream) const;
  void ReplaceVariables(std::vector<std::unique_ptr<TreeNode>> variables);

  TreeServices services_;
  TExclusions* exclusions_ = nullptr;
  std::shared_ptr<bool> alive_;
  std::u16string key_;
  RegRoot root_ = RegRoot::CurrentUser;
  IPushInterface* undoStack_;
  TETree* resolvingTree_ = nullptr;
  IPathProbes* probeCache_ = nullptr;
  ITreeObserver* observer_ = nullptr;
  bool isOnEdited_ = true;

  std::vector<std::unique_ptr<TreeNode>> variables_;
  TreeNode* focused_ = nullptr;

  // The key's values as loaded or last saved: what a save compares with.
  std::vector<RegValue> stored_;
  // Names (folded) whose other program's value the user kept at a save: the
  // key's value is then what is stored, and the next save that would write
  // over it asks again.
  std::unordered_set<std::u16string> askAgain_;
  std::uint64_t storedGeneration_ = 0;
  // See KeyValues.
  std::vector<RegValue> keyValues_;
  std::u16string loadError_;
  struct UnsavedState {
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint64_t storedGeneration = 0;
    bool differs = false;
  };
  mutable UnsavedState unsaved_;

  int updateCount_ = 0;
  bool structureChanged_ = false;
  bool focusChanged_ = false;
  std::vector<const TreeNode*> changedNodes_;

  // Counts changes of names, values, types and structure (and of what a
  // view shows); what was derived from the tree is valid for one count.
  std::uint64_t contentGeneration_ = 0;
  mutable std::uint64_t nameIndexGeneration_ = ~std::uint64_t{0};
  // Name -> first variable of that name in tree order.
  mutable std::unordered_map<std::u16string, TreeNode*, NameHash, SameNameEqual> nameIndex_;
  struct VerifiedState {
    std::uint64_t generation = 0;
    const TETree* resolvingTree = nullptr;
    std::uint64_t resolvingGeneration = 0;
    std::uint64_t probeGeneration = 0;
  };
  std::optional<VerifiedState> verified_;
};

}  // namespace zelkora
