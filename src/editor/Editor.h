#pragma once
// The editor behind the main window, without the window: both scopes, the
// undo history they share, the saved position, and the sequences of Save,
// Refresh and the close query. The window owns one, shows its trees and
// turns the user's input into calls on it.
//
// Failures: Save lets the trees' save errors through after clearing the
// "Saving ..." status; nothing else throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/BackgroundProbes.h"
#include "model/ETree.h"
#include "model/Restore.h"
#include "model/UndoStack.h"
#include "settings/Exclusions.h"
#include "system/Hives.h"
#include "system/Profiles.h"
#include "editor/CommandTable.h"

namespace zelkora {

class IPrompts;

// What the editor needs of the system beside the trees' services.
struct EditorSystem {
  // A variable of the program's own environment; empty when unset.
  std::function<std::u16string(std::u16string_view name)> readProcessVariable;
  // Tells every top-level window that the environment changed.
  std::function<void()> broadcastChange;
  // Shows status field 1 at once (image, text); image -1 clears it.
  std::function<void(int image, std::u16string_view text)> showSaveStatus;
  bool hasWriteAccess = true;
  // Loads other users' hives; without it only the logged-in user is shown.
  IHiveLoader* hives = nullptr;
  // Keeps what the keys of `trees` hold in the registry now, before a save
  // writes them; a throw stops the save before anything is written. Unset:
  // no history is kept.
  std::function<void(const std::vector<const TETree*>& trees)> recordHistory;
};

// What restoring a script would do to each scope.
struct RestorePreview {
  ScopeRestore system;
  ScopeRestore user;
  // Keys outside the two, lines left out, scopes that cannot be saved here
  // or that hold another user's variables.
  std::vector<std::u16string> ignored;

  bool ChangesAnything() const;
};

class Editor final : public IPushInterface {
 public:
  static constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  static constexpr std::u16string_view kUserKey = u"\\Environment";

  // `exclusions` belongs to the options and outlives the editor.
  Editor(TreeServices services, EditorSystem system, TExclusions& exclusions);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Loads both trees, adds the read-only variables and wires the trees.
  void Start(bool showReadOnly);

  TETree& SystemTree() { return sysTree_; }
  TETree& UserTree() { return userTree_; }
  TExclusions& Exclusions() { return exclusions_; }
  TUndoStack& UndoStack() { return undoStack_; }
  // What validation learns of the file system, probed off the caller's thread.
  BackgroundProbes& ProbeCache() { return probeCache_; }
  bool HasWriteAccess() const { return system_.hasWriteAccess; }

  // The tree that last had the focus; the target of every edit command.
  TETree* ActiveTree() const { return activeTree_; }
  // Entering a tree makes it active and focuses its first node when none is.
  void EnterTree(TETree& tree);

  // A save would write something: the trees, with the values of other
  // types a restore gave them, differ from what was last loaded or written.
  bool IsModified() const;
  // A tree is saved only when it loaded whole and, for the system tree,
  // with write access.
  bool CanSave(const TETree& tree) const;
  // What the status bar should tell beside the fixed fields: a scope that
  // could not be loaded, or a key another program changed; empty for none.
  std::u16string Notice() const;

  // IPushInterface: every undoable change records both trees first.
  void Push() override;
  void Undo() override;
  void Redo();

  enum class SaveOutcome : std::uint8_t {
    Saved,       // everything the trees changed is in the registry
    KeptTheirs,  // values another program changed were left as they are
    Cancelled,   // nothing was written
  };
  // Writes what changed in the system tree (with write access) and the user
  // tree, asking once when another program changed the same values since
  // loading. The keys are read again after the answer and the plan made
  // against what they hold then; a conflict the answer did not cover asks
  // again. Broadcasts the change unless nothing was written.
  SaveOutcome Save();
  // Reloads from the registry, asking first when there are unsaved changes;
  // only the answer Yes gives the edits up.
  void Refresh();
  // Reloads both trees and forgets the undo history; false, with an error
  // box and nothing changed, when the shown user's hive cannot be loaded.
  bool ReloadTrees();

  // Moves the user tree to `user` (`loggedIn`: the account the program runs
  // under), asking first to save unsaved changes. False when the user tree
  // stays with the user it showed: Cancel, or a hive that cannot be loaded.
  // Save errors pass through.
  bool SwitchUser(const UserInfo& user, bool loggedIn);
  // The user whose hive the user tree shows; nullopt for the logged-in
  // user's own key.
  const std::optional<UserInfo>& ShownUser() const { return shownUser_; }
  // Whose variables the user tree holds, as a backup or the save history
  // names them: the shown user, else the one `currentUser` names (the
  // account the program runs under).
  std::u16string ShownUserName(const std::function<std::u16string()>& currentUser) const {
    return shownUser_ ? shownUser_->Name : currentUser();
  }
  void ShowReadOnly(bool show);
  // One validation pass over both trees (a tick of the timer): each path
  // probed once, and nothing probed again while the trees are unchanged and
  // the answers fresh. It never waits for a probe: a path without an answer
  // yet keeps its mark until a later pass.
  void Verify();

  // The close query's questions: false keeps the window open. Save errors
  // pass through (the window stays open).
  bool CloseQuery(bool askExitConfirmation);
  // The questions before the program restarts with other rights: true lets
  // it go. Only a save that wrote the changes, or the answer No, goes on;
  // save errors pass through (the program stays).
  bool ReadyToRestart();

  // Restoring a script (see Restore.h): the trees take its values as one
  // undoable step, to be written by the next save. Scopes that cannot be
  // saved are left out, and so are user variables saved for another user
  // than `userName`, whose variables the user tree shows.
  RestorePreview PreviewRestore(const RestoreSource& source, std::u16string_view userName) const;
  void Restore(const RestoreSource& source, std::u16string_view userName);

  // Deletes the focused node of the active tree, asking first when
  // `confirm` is set. Precondition: the Delete command is enabled.
  void DeleteFocused(bool confirm);

  // The state the command rules look at. `treeHasFocus` and `treeEditing`
  // are what the view knows about the active tree.
  EditorState CommandState(bool treeHasFocus, bool treeEditing, bool treeEditable, bool hasSearchString) const;

 private:
  // With unsaved changes, asks `question`: Yes saves, No goes on without
  // saving. False when the caller must stop: any other answer, or a save
  // cancelled at its own question.
  bool OfferToSave(std::u16string_view question);
  void AddReadOnlyVariables(TETree& tree, std::initializer_list<std::u16string_view> names);
  bool ReloadTreesFor(const std::optional<UserInfo>& user, bool loggedIn);
  // Prepares both trees' saves and asks about their conflicts until the
  // answer covers what the keys hold; nullopt when the user cancels.
  std::optional<bool> PrepareAndAsk(std::vector<TETree::PreparedSave>& saves);
  void RecordHistory(const std::vector<TETree::PreparedSave>& saves);

  TreeServices services_;
  EditorSystem system_;
  TExclusions& exclusions_;
  TUndoStack undoStack_;
  BackgroundProbes probeCache_;
  TETree sysTree_;
  TETree userTree_;
  TETree* activeTree_ = nullptr;
  bool outsideChanges_ = false;
  bool showReadOnly_ = true;
  std::optional<UserInfo> shownUser_;
  bool shownUserLoggedIn_ = true;
  // The hive this program loaded for the shown user, if it had to: it is
  // unloaded when the user tree moves on and when the editor goes.
  std::unique_ptr<ILoadedHive> loadedHive_;
  std::u16string loadedHiveName_;
};

}  // namespace zelkora
