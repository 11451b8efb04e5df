#pragma once
// The editor's commands: caption, hint, shortcuts, image and enable rule of
// each, as data. Menus, toolbar, context menu and accelerators are built from
// it; the rules are evaluated over a snapshot of the editor's state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

enum class CommandId : std::uint8_t {
  EditAddVariable,
  EditAddValue,
  EditUndo,
  EditRedo,
  FileExit,
  HelpAbout,
  EditDelete,
  EditEditAsText,
  EditEditAsPath,
  EditEditAsFile,
  EditChangeType,
  FileSave,
  FileBackup,
  EditMoveUp,
  EditMoveDown,
  HelpCheckUpdates,
  FileOptions,
  ViewShowInformation,
  HelpDonate,
  EditPaste,
  EditCopy,
  ViewShowReadOnly,
  ViewShowMain,
  ViewShowInterface,
  ViewShowUser,
  EditLong2Short,
  EditShort2Long,
  EditInline,
  EditCleanup,
  EditOpenFolder,
  EditRefresh,
  EditFind,
  EditFindNext,
  FileRestartAsAdmin,
  FileRestore,
};
constexpr std::size_t kCommandCount = 35;

// Virtual-key codes as the system numbers them.
namespace Key {
constexpr std::uint16_t Insert = 0x2D, Delete = 0x2E, Up = 0x26, Down = 0x28;
constexpr std::uint16_t F1 = 0x70, F2 = 0x71, F3 = 0x72, F5 = 0x74, F6 = 0x75, F7 = 0x76, F8 = 0x77;
}  // namespace Key

struct Shortcut {
  std::uint16_t key = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const Shortcut&) const = default;
};

struct CommandInfo {
  CommandId id;
  const char* name;  // actEditAddVariable ...
  const char16_t* category;
  const char16_t* caption;  // English; translated when shown
  const char16_t* hint;     // empty: no hint
  std::optional<Shortcut> shortcut;
  std::optional<Shortcut> secondShortcut;
  int image;  // toolbar image number, -1 for none
  bool autoCheck;
};

const std::array<CommandInfo, kCommandCount>& Commands();
const CommandInfo& CommandOf(CommandId id);

// "Ctrl+Shift+Z", "Alt+Ins", "F7": the text a menu shows for a shortcut.
std::u16string ShortcutText(const Shortcut& shortcut);

// What the enable rules look at; the window fills it from its trees.
struct EditorState {
  bool treeActive = false;         // the active tree has the focus or is editing in place
  bool treeHasFocus = false;       // the active tree itself has the focus (not its editor)
  bool treeEditable = false;       // false for the system tree without write access
  bool treeEditing = false;        // an in-place edit is open in the active tree
  bool hasFocusedNode = false;
  bool focusedIsElement = false;
  bool variableWritable = false;   // the focused node's variable is not read-only
  bool variableSplit = false;      // the exclusion list splits the focused variable
  bool variableHasNoElements = false;
  bool elementHasPrevious = false;  // the focused element is not its variable's first
  bool elementHasNext = false;
  bool elementPath = false;        // the focused node's resolved text looks like a path
  bool focusedValid = false;       // the focused node has no wrong-path flag
  bool modified = false;
  bool editChanged = false;        // the open in-place edit holds a text its node does not have yet
  bool canUndo = false;
  bool canRedo = false;
  bool hasSearchString = false;
  bool clipboardHasBlock = false;  // the clipboard offers "VariableClipboard"
  bool clipboardHasText = false;
  bool hasWriteAccess = true;
};

bool IsCommandEnabled(CommandId id, const EditorState& state);

}  // namespace zelkora
