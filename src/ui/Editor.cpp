#include "ui/Editor.h"

#include "dialogs/Prompts.h"
#include "model/PathRules.h"
#include "model/TextServices.h"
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

void TEditor::Push() {
  // Recording cuts every redo entry: a saved position among them is lost.
  if (baseState_ > undoStack_.GetPos()) baseState_ = kUnreachable;
  undoStack_.Push(sysTree_, userTree_);
}

void TEditor::Undo() { undoStack_.Undo(); }

void TEditor::Redo() {
  // One entry per tree.
  undoStack_.Redo();
  undoStack_.Redo();
}

bool TEditor::CanSave(const TETree& tree) const {
  if (!tree.LoadError().empty()) return false;
  return &tree != &sysTree_ || system_.hasWriteAccess;
}

std::u16string TEditor::Notice() const {
  if (!sysTree_.LoadError().empty()) return sysTree_.LoadError();
  if (!userTree_.LoadError().empty()) return userTree_.LoadError();
  if (outsideChanges_) return _(u"Another program changed the variables; Refresh shows its changes");
  return {};
}

TEditor::SaveOutcome TEditor::Save() {
  if (activeTree_ != nullptr) activeTree_->FinishEditing();
  if (system_.showSaveStatus) system_.showSaveStatus(kSavingImage, _(u"Saving ..."));
  const auto clearStatus = [this] {
    if (system_.showSaveStatus) system_.showSaveStatus(-1, u"");
  };
  SaveOutcome outcome = SaveOutcome::Saved;
  try {
    // Both trees are read and planned before either is written, so that one
    // question covers both and Cancel writes nothing.
    std::vector<TETree::PreparedSave> saves;
    for (TETree* tree : {&sysTree_, &userTree_}) {
      if (CanSave(*tree)) saves.push_back(tree->PrepareSave());
    }
    std::vector<std::u16string> conflicts;
    for (const TETree::PreparedSave& save : saves) {
      for (std::u16string& name : save.ConflictNames()) conflicts.push_back(std::move(name));
    }
    const std::optional<bool> overwrite = TETree::AskAboutConflicts(services_.prompts, conflicts);
    if (!overwrite) {
      clearStatus();
      return SaveOutcome::Cancelled;
    }
    bool outside = false;
    for (TETree::PreparedSave& save : saves) {
      if (!save.Commit(*overwrite)) outcome = SaveOutcome::KeptTheirs;
      outside = outside || save.OutsideChanges();
    }
    outsideChanges_ = outside || outcome == SaveOutcome::KeptTheirs;
  } catch (...) {
    clearStatus();
    throw;
  }
  if (outcome == SaveOutcome::Saved) baseState_ = undoStack_.GetPos();
  if (system_.broadcastChange) system_.broadcastChange();
  clearStatus();
  return outcome;
}

void TEditor::Refresh() {
  // Only Yes throws the edits away; the close box answers Cancel.
  if (IsModified() &&
      services_.prompts.AskYesNo(_(u"All changes will be lost after refreshing\r\nAre you sure?")) != ModalResult::Yes) {
    return;
  }
  ReloadTrees();
}

bool TEditor::ReloadTrees() { return ReloadTreesFor(shownUser_, shownUserLoggedIn_); }

bool TEditor::SwitchUser(const UserInfo& user, bool loggedIn) {
  if (!OfferToSave(_(u"All changes will be lost after switching user\r\nDo you want to save the changes?"))) {
    return false;
  }
  return ReloadTreesFor(user, loggedIn);
}

bool TEditor::ReloadTreesFor(const std::optional<UserInfo>& user, bool loggedIn) {
  std::unique_ptr<ILoadedHive> hive;
  std::u16string hiveName;
  if (user && !user->Sid.empty()) {
    // A hive already under HKEY_USERS (the user is logged on, or it is the
    // one loaded here before) is used where it is: loading it again fails.
    const bool present = services_.registry.Open(RegRoot::Users, user->Sid, RegAccess::Read) != nullptr;
    if (present && loadedHive_ && SameName(loadedHiveName_, user->Sid)) {
      hive = std::move(loadedHive_);
      hiveName = std::move(loadedHiveName_);
    } else if (!present) {
      if (system_.hives != nullptr) {
        hive = system_.hives->Load(user->Sid, user->ProfileFolder + u"\\ntuser.dat");
      }
      if (!hive) {
        services_.prompts.ShowMessage(FormatText(_(u"Can not load profile of the user '%s'"), user->Name),
                                      MessageKind::Error);
        return false;
      }
      hiveName = user->Sid;
    }
    userTree_.LoadFromRegistry(RegRoot::Users, u"\\" + user->Sid + std::u16string(kUserKey));
  } else {
    userTree_.LoadFromRegistry(RegRoot::CurrentUser, std::u16string(kUserKey));
  }
  if (loggedIn) AddReadOnlyVariables(userTree_, kUserReadOnlyVariables);
  // The previous user's hive goes only now that nothing reads it any more.
  loadedHive_ = std::move(hive);
  loadedHiveName_ = std::move(hiveName);
  shownUser_ = user;
  shownUserLoggedIn_ = loggedIn;
  sysTree_.LoadFromRegistry(RegRoot::LocalMachine, std::u16string(kSystemKey));
  AddReadOnlyVariables(sysTree_, kSystemReadOnlyVariables);
  sysTree_.ShowReadOnly(showReadOnly_);
  userTree_.ShowReadOnly(showReadOnly_);
  undoStack_.Clear();
  baseState_ = 0;
  outsideChanges_ = false;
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
  return OfferToSave(_(u"Do you want to save the changes?"));
}

bool TEditor::OfferToSave(std::u16string_view question) {
  if (!IsModified()) return true;
  // Only No goes on without saving; the close box and Escape stay. A save
  // given up at its own question wrote nothing: the edits stay too.
  switch (services_.prompts.AskYesNoCancel(question)) {
    case ModalResult::Yes:
      return Save() != SaveOutcome::Cancelled;
    case ModalResult::No:
      return true;
    default:
      return false;
  }
}

bool TEditor::ReadyToRestart() {
  return OfferToSave(_(u"All changes will be lost after switching user\r\nDo you want to save the changes?"));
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
  state.treeHasFocus = treeHasFocus;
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
