/*
 * Editor holds the system and user trees and gives both one exclusion list and one probe cache. It
 * runs load, save, restore, reload, undo and the leave-or-save questions across the two trees.
 * Start loads both trees before anything else. Save plans both trees, asks once about conflicts,
 * records history, then commits. Reloads keep each tree's place. CommandState gives the enable
 * rules a snapshot of the focused node.
 */
#include "editor/Editor.h"

#include <algorithm>
#include <tuple>

#include "base/Prompts.h"
#include "i18n/Translate.h"
#include "model/PathRules.h"
#include "model/ReadOnlyVariables.h"
#include "base/TextServices.h"
#include "model/TreePlace.h"

namespace zelkora {
namespace {

// Image shown beside the "Saving ..." status while a save runs.
constexpr int kSavingImage = 3;

}  // namespace

Editor::Editor(TreeServices services, EditorSystem system, TExclusions& exclusions)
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
  // Only the user tree gets a resolving tree, and that tree is the system tree.
  userTree_.SetResolvingTree(&sysTree_);
}

void Editor::Start(bool showReadOnly) {
  showReadOnly_ = showReadOnly;
  sysTree_.LoadFromRegistry(RegRoot::LocalMachine, std::u16string(kSystemKey));
  userTree_.LoadFromRegistry(RegRoot::CurrentUser, std::u16string(kUserKey));
  AddReadOnlyVariables(sysTree_, kSystemReadOnlyVariables);
  AddReadOnlyVariables(userTree_, kUserReadOnlyVariables);
  userTree_.ShowReadOnly(showReadOnly_);
  sysTree_.ShowReadOnly(showReadOnly_);
  // Adding a variable focuses it: the place starts at the top instead.
  for (TETree* tree : {&sysTree_, &userTree_}) tree->ActivateNode(tree->GetFirstVisible());
  // Clearing here keeps the initial loads and read-only additions from being undone.
  undoStack_.Clear();
}

// With no process reader nothing is added. A name whose value reads empty is skipped, and each one
// added is a read-only string.
void Editor::AddReadOnlyVariables(TETree& tree, std::initializer_list<std::u16string_view> names) {
  if (!system_.readProcessVariable) return;
  for (std::u16string_view name : names) {
    const std::u16string value = system_.readProcessVariable(name);
    if (!value.empty()) tree.AddVariable(name, value, TRegDataType::rdString, true);
  }
}

void Editor::EnterTree(TETree& tree) {
  activeTree_ = &tree;
  // Focus moves to the first visible node only when the tree has none, so coming back to a tree
  // keeps its previous focus.
  if (tree.GetFocusedNode() == nullptr) {
    if (TreeNode* first = tree.GetFirstVisible()) tree.ActivateNode(first);
  }
}

// One undo step records both trees together.
void Editor::Push() { undoStack_.Push(sysTree_, userTree_); }

bool Editor::IsModified() const { return sysTree_.HasUnsavedChanges() || userTree_.HasUnsavedChanges(); }

void Editor::Undo() { undoStack_.Undo(); }

void Editor::Redo() {
  // One entry per tree.
  undoStack_.Redo();
  undoStack_.Redo();
}

bool Editor::CanSave(const TETree& tree) const {
  // A tree that failed to load is never saved; the system tree also needs write access.
  if (!tree.LoadError().empty()) return false;
  return &tree != &sysTree_ || system_.hasWriteAccess;
}

// Only one notice is shown: the system load error first, then the user load error, then outside
// changes. An empty string means no notice.
std::u16string Editor::Notice() const {
  if (!sysTree_.LoadError().empty()) return sysTree_.LoadError();
  if (!userTree_.LoadError().empty()) return userTree_.LoadError();
  if (outsideChanges_) return _(u"Another program changed the variables; Refresh shows its changes");
  return {};
}

Editor::SaveOutcome Editor::Save() {
  // The open in-place edit is taken into the tree first, so typed text is saved too.
  if (activeTree_ != nullptr) activeTree_->FinishEditing();
  if (system_.showSaveStatus) system_.showSaveStatus(kSavingImage, _(u"Saving ..."));
  const auto clearStatus = [this] {
    if (system_.showSaveStatus) system_.showSaveStatus(-1, u"");
  };
  // Stays Saved unless some commit keeps the other program's value.
  SaveOutcome outcome = SaveOutcome::Saved;
  try {
    std::vector<TETree::PreparedSave> saves;
    std::optional<bool> overwrite;
    // The history write may warn, and any question waits for the user:
    // another program may write meanwhile. Nothing is written over a value
    // the user has not seen, so a change since the plan starts over.
    do {
      overwrite = PrepareAndAsk(saves);
      if (!overwrite) {
        clearStatus();
        return SaveOutcome::Cancelled;
      }
      RecordHistory(saves);
    } while (!std::all_of(saves.begin(), saves.end(), [](const auto& save) { return save.StillCurrent(); }));
    bool outside = false;
    for (TETree::PreparedSave& save : saves) {
      // One refused commit marks the whole save KeptTheirs, while the other trees still commit.
      if (!save.Commit(*overwrite)) outcome = SaveOutcome::KeptTheirs;
      outside = outside || save.OutsideChanges();
    }
    outsideChanges_ = outside || outcome == SaveOutcome::KeptTheirs;
  } catch (...) {
    clearStatus();
    throw;
  }
  // The change is announced only after a save that was not cancelled.
  if (system_.broadcastChange) system_.broadcastChange();
  clearStatus();
  return outcome;
}

void Editor::RecordHistory(const std::vector<TETree::PreparedSave>& saves) {
  const bool changes = std::any_of(saves.begin(), saves.end(), [](const auto& save) { return save.HasChanges(); });
  // Nothing is recorded when no prepared save changes anything or no recorder is set.
  if (!changes || !system_.recordHistory) return;
  std::vector<const TETree*> trees;
  // Takes the same trees that PrepareAndAsk plans, selected with CanSave.
  for (const TETree* tree : {&sysTree_, &userTree_}) {
    if (CanSave(*tree)) trees.push_back(tree);
  }
  system_.recordHistory(trees);
}

std::optional<bool> Editor::PrepareAndAsk(std::vector<TETree::PreparedSave>& saves) {
  // Both trees are read and planned before either is written, so that one
  // question covers both and Cancel writes nothing. While the question is
  // open another program may change the keys again: they are read anew
  // after each answer, and the answer holds only for what it was given.
  std::optional<bool> answer;
  std::vector<std::vector<ConflictSeen>> answered;
  // Returns true with no conflicts, nullopt on Cancel, or the earlier answer when it still covers
  // every conflict. Example: system conflict A is answered Yes; if the re-read still shows only A,
  // that Yes is returned; if conflict B appears, the question is asked again.
  for (;;) {
    saves.clear();
    for (TETree* tree : {&sysTree_, &userTree_}) {
      if (CanSave(*tree)) saves.push_back(tree->PrepareSave());
    }
    std::vector<std::vector<ConflictSeen>> seen;
    std::vector<std::u16string> names;
    // An answer counts only if the same number of trees was planned; each tree's conflicts are
    // then matched against that tree's answered list.
    bool covered = answer.has_value() && answered.size() == saves.size();
    for (std::size_t i = 0; i < saves.size(); ++i) {
      seen.push_back(saves[i].Conflicts());
      for (const ConflictSeen& conflict : seen.back()) {
        if (covered && std::find(answered[i].begin(), answered[i].end(), conflict) == answered[i].end()) {
          covered = false;
        }
      }
      // Names from both trees go into one list, so one question covers both.
      for (std::u16string& name : saves[i].ConflictNames()) names.push_back(std::move(name));
    }
    if (names.empty()) return true;
    if (covered) return answer;
    answer = TETree::AskAboutConflicts(services_.prompts, names);
    if (!answer) return std::nullopt;
    answered = std::move(seen);
  }
}

bool RestorePreview::ChangesAnything() const { return system.ChangesAnything() || user.ChangesAnything(); }

RestorePreview Editor::PreviewRestore(const RestoreSource& source, std::u16string_view userName) const {
  RestorePreview preview;
  preview.ignored = source.ignored;
  // A present system scope that can not be saved is listed as ignored and gets no plan.
  if (source.system.present && !CanSave(sysTree_)) {
    preview.ignored.push_back(_(u"The system variables can not be saved here and are not restored"));
  } else {
    preview.system = PlanRestore(sysTree_, source.system);
  }
  // A foreign-user reason wins over the can-not-save reason, so only one of them is listed.
  if (const std::u16string foreign = ForeignUserReason(source, userName); !foreign.empty()) {
    preview.ignored.push_back(foreign);
  } else if (source.user.present && !CanSave(userTree_)) {
    preview.ignored.push_back(_(u"The user variables can not be saved here and are not restored"));
  } else {
    preview.user = PlanRestore(userTree_, source.user);
  }
  return preview;
}

void Editor::Restore(const RestoreSource& source, std::u16string_view userName) {
  if (activeTree_ != nullptr) activeTree_->FinishEditing();
  // The preview is made anew, so the plan matches the trees as they are now.
  const RestorePreview preview = PreviewRestore(source, userName);
  // A restore that changes nothing leaves no undo step.
  if (!preview.ChangesAnything()) return;
  Push();
  for (auto [tree, scope, plan] : {std::tuple{&sysTree_, &source.system, &preview.system},
                                   std::tuple{&userTree_, &source.user, &preview.user}}) {
    // A scope whose plan changes nothing is left as it is.
    if (!plan->ChangesAnything()) continue;
    ApplyRestore(*tree, *scope);
    // The current read-only setting is applied again to the restored tree.
    tree->ShowReadOnly(showReadOnly_);
  }
}

void Editor::Refresh() {
  // Only Yes throws the edits away; the close box answers Cancel.
  if (IsModified() &&
      services_.prompts.AskYesNo(_(u"All changes will be lost after refreshing\r\nAre you sure?")) != ModalResult::Yes) {
    return;
  }
  // Reached with no edits, or after a Yes.
  ReloadTrees();
}

bool Editor::ReloadTrees() { return ReloadTreesFor(shownUser_, shownUserLoggedIn_); }

bool Editor::SwitchUser(const UserInfo& user, bool loggedIn) {
  // If the user cancels the offer, the current user and trees stay and false is returned.
  if (!OfferToSave(_(u"All changes will be lost after switching user\r\nDo you want to save the changes?"))) {
    return false;
  }
  return ReloadTreesFor(user, loggedIn);
}

bool Editor::ReloadTreesFor(const std::optional<UserInfo>& user, bool loggedIn) {
  // The place in each tree survives the reload; the user tree's only while
  // it shows the same user.
  const TreePlace systemPlace = CapturePlace(sysTree_);
  // The same user means both absent, or both present with the same SID.
  const bool sameUser = user.has_value() == shownUser_.has_value() && (!user || SameName(user->Sid, shownUser_->Sid));
  const TreePlace userPlace = sameUser ? CapturePlace(userTree_) : TreePlace{};
  // The views rebuild once, after the place is back.
  const TETree::UpdateBatch systemBatch(sysTree_);
  // Both batches end when the function returns, early returns included, so each view rebuilds
  // once.
  const TETree::UpdateBatch userBatch(userTree_);
  std::unique_ptr<ILoadedHive> hive;
  std::u16string hiveName;
  // An empty SID falls through to the current user's key.
  if (user && !user->Sid.empty()) {
    // A hive already under HKEY_USERS (the user is logged on, or it is the
    // one loaded here before) is used where it is: loading it again fails.
    const bool present = services_.registry.Open(RegRoot::Users, user->Sid, RegAccess::Read) != nullptr;
    // Taking the hive loaded here earlier keeps it from being unloaded by the assignment at the
    // end.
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
        // Nothing has been reloaded yet: both trees and the previously loaded hive stay as they
        // were.
        return false;
      }
      hiveName = user->Sid;
    }
    userTree_.LoadFromRegistry(RegRoot::Users, u"\\" + user->Sid + std::u16string(kUserKey));
  } else {
    userTree_.LoadFromRegistry(RegRoot::CurrentUser, std::u16string(kUserKey));
  }
  // Process variables belong to the logged-on user only.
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
  RestorePlace(sysTree_, systemPlace);
  RestorePlace(userTree_, userPlace);
  // Undo entries describe the contents from before the reload, so they are dropped.
  undoStack_.Clear();
  // The trees now show the registry as read, so the notice about outside changes goes.
  outsideChanges_ = false;
  return true;
}

void Editor::ShowReadOnly(bool show) {
  showReadOnly_ = show;
  sysTree_.ShowReadOnly(show);
  userTree_.ShowReadOnly(show);
}

void Editor::Verify() {
  // The tick starts before both trees check, so both use one state of the probe cache.
  probeCache_.BeginTick();
  sysTree_.Verify();
  userTree_.Verify();
}

bool Editor::CloseQuery(bool askExitConfirmation) {
  // Any answer but Yes keeps the program open.
  if (askExitConfirmation && services_.prompts.AskYesNo(_(u"Are you sure you want to exit?")) != ModalResult::Yes) {
    return false;
  }
  return OfferToSave(_(u"Do you want to save the changes?"));
}

bool Editor::OfferToSave(std::u16string_view question) {
  if (!IsModified()) return true;
  // Only No goes on without saving; the close box and Escape stay. A save
  // given up at its own question wrote nothing: the edits stay too.
  switch (services_.prompts.AskYesNoCancel(question)) {
    case ModalResult::Yes:
      // A save that kept the other program's value still lets the caller go on; only Cancelled
      // holds it back.
      return Save() != SaveOutcome::Cancelled;
    case ModalResult::No:
      return true;
    default:
      return false;
  }
}

bool Editor::ReadyToRestart() {
  // Uses the switching-user question.
  return OfferToSave(_(u"All changes will be lost after switching user\r\nDo you want to save the changes?"));
}

void Editor::DeleteFocused(bool confirm) {
  // The tree is taken now: answering the question may move the focus.
  TETree* tree = activeTree_;
  if (tree == nullptr) return;
  TreeNode* focused = tree->GetFocusedNode();
  if (focused == nullptr) return;
  if (confirm) {
    const TreeNode& variable = TETree::GetVariableNode(*focused);
    const std::u16string& name = tree->GetVariableName(variable);
    const std::u16string question =
        focused->IsVariable()
            ? FormatText(_(u"Are you sure you want to delete variable '%s'?"), {name})
            // TRANSLATORS: the value first, then the variable: the %s are filled in this order.
            : FormatText(_(u"Are you sure you want to delete value '%s' from the variable '%s'?"),
                         {tree->GetElement(*focused), name});
    if (services_.prompts.AskYesNo(question) != ModalResult::Yes) return;
    // If the answer moved the focus to another node, nothing is deleted.
    if (tree->GetFocusedNode() != focused) return;
  }
  // Deletes the tree's selected nodes, not only the focused one.
  tree->DeleteSelectedNodes();
}

EditorState Editor::CommandState(bool treeHasFocus, bool treeEditing, bool treeEditable,
                                  bool hasSearchString) const {
  // The fields that do not depend on the tree are filled first. With no active tree or no focused
  // node, the rest keep their false defaults.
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
  const TreeNode* focused = activeTree_->GetFocusedNode();
  if (focused == nullptr) return state;
  const TreeNode& variable = TETree::GetVariableNode(*focused);
  state.hasFocusedNode = true;
  state.focusedIsElement = !focused->IsVariable();
  state.variableWritable = !activeTree_->GetVariableReadOnly(variable);
  state.variableSplit = exclusions_.isSplit(activeTree_->GetVariableName(variable));
  state.variableHasNoElements = variable.Children().empty();
  state.focusedValid = activeTree_->IsValid(*focused);
  if (state.focusedIsElement) {
    const auto& siblings = variable.Children();
    // Example: with elements [a, b, c] and a focused, elementHasPrevious is false and
    // elementHasNext is true.
    state.elementHasPrevious = !siblings.empty() && siblings.front().get() != focused;
    state.elementHasNext = !siblings.empty() && siblings.back().get() != focused;
    // The path test looks at the element's text as GetElementEx returns it.
    state.elementPath = LooksLikePath(activeTree_->GetElementEx(*focused));
  } else {
    state.elementPath = false;
  }
  return state;
}

}  // namespace zelkora
