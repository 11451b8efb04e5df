#include "ui/Editor.h"

#include "dialogs/Prompts.h"
#include "model/PathRules.h"
#include "ui/Translate.h"

namespace zelkora {
namespace {

constexpr std::initializer_list<std::u16string_view> kSystemReadOnlyVariables{
    u"ALLUSERSPROFILE", u"CLIENTNAME",   u"CommonProgramFiles", u"CommonProgramFiles(x86)",
    u"COMPUTERNAME",    u"ProgramFiles", u"ProgramFiles(x86)",  u"ProgramW6432",
    u"SystemDrive",     u"SystemRoot",   u"PUBLIC",             u"ProgramData"};
constexpr std::initializer_list<std::u16string_view> kUserReadOnlyVariables{
    u"APPDATA", u"HOMEDRIVE", u"HOMEPATH", u"LOGONSERVER", u"LOCALAPPDATA",
    u"SESSIONNAME", u"USERDOMAIN", u"USERNAME", u"USERPROFILE"};

constexpr int kSavingImage = 3;

}  // namespace

TEditor::TEditor(TreeServices services, EditorSystem system, TExclusions& exclusions)
    : services_(services),
      system_(std::move(system)),
      exclusions_(exclusions),
      probeCache_(services.fileSystem),
      sysTree_(services, this),
      userTree_(services, this) {
  sysTree_.SetExclusions(&exclusions_);
  userTree_.SetExclusions(&exclusions_);
  sysTree_.SetProbeCache(&probeCache_);
  userTree_.SetProbeCache(&probeCache_);
  userTree_.SetResolvingTree(&sysTree_);
}

void TEditor::Start(bool showReadOnly) {
  showReadOnly_ = showReadOnly;
  sysTree_.LoadFromRegistry(RegRoot::LocalMachine, std::u16string(kSystemKey));
  userTree_.LoadFromRegistry(RegRoot::CurrentUser, std::u16string(kUserKey));
  AddReadOnlyVariables(sysTree_, kSystemReadOnlyVariables);
  AddReadOnlyVariables(userTree_, kUserReadOnlyVariables);
  userTree_.ShowReadOnly(showReadOnly_);
  sysTree_.ShowReadOnly(showReadOnly_);
  undoStack_.Clear();
  baseState_ = 0;
}

void TEditor::AddReadOnlyVariables(TETree& tree, std::initializer_list<std::u16string_view> names) {
  if (!system_.readProcessVariable) return;
  for (std::u16string_view name : names) {
    const std::u16string value = system_.readProcessVariable(name);
    if (!value.empty()) tree.AddVariable(name, value, TRegDataType::rdString, true);
  }
}

void TEditor::EnterTree(TETree& tree) {
  activeTree_ = &tree;
  if (tree.GetFocusedNode() == nullptr) {
    if (TNode* first = tree.GetFirstVisible()) tree.ActivateNode(first);
  }
}

void TEditor::Push() { undoStack_.Push(sysTree_, userTree_); }

void TEditor::Undo() { undoStack_.Undo(); }

void TEditor::Redo() {
  // One entry per tree.
  undoStack_.Redo();
  undoStack_.Redo();
}

void TEditor::Save() {
  if (activeTree_ != nullptr) activeTree_->FinishEditing();
  if (system_.showSaveStatus) system_.showSaveStatus(kSavingImage, _(u"Saving ..."));
  try {
    if (system_.hasWriteAccess) sysTree_.SaveToRegistry();
    userTree_.SaveToRegistry();
  } catch (...) {
    if (system_.showSaveStatus) system_.showSaveStatus(-1, u"");
    throw;
  }
  baseState_ = undoStack_.GetPos();
  if (system_.broadcastChange) system_.broadcastChange();
  if (system_.showSaveStatus) system_.showSaveStatus(-1, u"");
}

void TEditor::Refresh() {
  if (IsModified() &&
      services_.prompts.AskYesNo(_(u"All changes will be lost after refreshing\r\nAre you sure?")) == ModalResult::No) {
    return;
  }
  ReloadTrees();
}

bool TEditor::ReloadTrees() {
  userTree_.LoadFromRegistry(RegRoot::CurrentUser, std::u16string(kUserKey));
  AddReadOnlyVariables(userTree_, kUserReadOnlyVariables);
  sysTree_.LoadFromRegistry(RegRoot::LocalMachine, std::u16string(kSystemKey));
  AddReadOnlyVariables(sysTree_, kSystemReadOnlyVariables);
  sysTree_.ShowReadOnly(showReadOnly_);
  userTree_.ShowReadOnly(showReadOnly_);
  undoStack_.Clear();
  baseState_ = 0;
  return true;
}

void TEditor::ShowReadOnly(bool show) {
  showReadOnly_ = show;
  sysTree_.ShowReadOnly(show);
  userTree_.ShowReadOnly(show);
}

void TEditor::Verify() {
  probeCache_.BeginTick();
  sysTree_.Verify();
  userTree_.Verify();
}

bool TEditor::CloseQuery(bool askExitConfirmation) {
  if (askExitConfirmation && services_.prompts.AskYesNo(_(u"Are you sure you want to exit?")) != ModalResult::Yes) {
    return false;
  }
  if (!IsModified()) return true;
  switch (services_.prompts.AskYesNoCancel(_(u"Do you want to save the changes?"))) {
    case ModalResult::Cancel:
      return false;
    case ModalResult::Yes:
      Save();
      return true;
    default:
      return true;
  }
}

void TEditor::DeleteFocused(bool confirm) {
  // The tree is taken now: answering the question may move the focus.
  TETree* tree = activeTree_;
  if (tree == nullptr) return;
  TNode* focused = tree->GetFocusedNode();
  if (focused == nullptr) return;
  if (confirm) {
    const TNode& variable = TETree::GetVariableNode(*focused);
    const std::u16string& name = tree->GetVariableName(variable);
    const std::u16string question =
        focused->IsVariable()
            ? FormatText(_(u"Are you sure you want to delete variable '%s'?"), {name})
            : FormatText(_(u"Are you sure you want to delete value '%s' from the variable '%s'?"),
                         {tree->GetElement(*focused), name});
    if (services_.prompts.AskYesNo(question) != ModalResult::Yes) return;
    if (tree->GetFocusedNode() != focused) return;
  }
  tree->DeleteSelectedNodes();
}

EditorState TEditor::CommandState(bool treeHasFocus, bool treeEditing, bool treeEditable,
                                  bool hasSearchString) const {
  EditorState state;
  state.modified = IsModified();
  state.canUndo = undoStack_.IsUndoable();
  state.canRedo = undoStack_.IsRedoable();
  state.hasSearchString = hasSearchString;
  state.hasWriteAccess = system_.hasWriteAccess;
  if (activeTree_ == nullptr) return state;
  state.treeActive = treeHasFocus || treeEditing;
  state.treeEditing = treeEditing;
  state.treeEditable = treeEditable;
  const TNode* focused = activeTree_->GetFocusedNode();
  if (focused == nullptr) return state;
  const TNode& variable = TETree::GetVariableNode(*focused);
  state.hasFocusedNode = true;
  state.focusedIsElement = !focused->IsVariable();
  state.variableWritable = !activeTree_->GetVariableReadOnly(variable);
  state.variableSplit = exclusions_.isSplit(activeTree_->GetVariableName(variable));
  state.variableHasNoElements = variable.Children().empty();
  state.focusedValid = activeTree_->IsValid(*focused);
  if (state.focusedIsElement) {
    const auto& siblings = variable.Children();
    state.elementHasPrevious = !siblings.empty() && siblings.front().get() != focused;
    state.elementHasNext = !siblings.empty() && siblings.back().get() != focused;
    state.elementPath = LooksLikePath(activeTree_->GetElementEx(*focused));
  } else {
    state.elementPath = false;
  }
  return state;
}

}  // namespace zelkora
