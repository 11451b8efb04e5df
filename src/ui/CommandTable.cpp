#include "ui/CommandTable.h"

#include <string>

namespace zelkora {
namespace {

constexpr Shortcut Plain(std::uint16_t key) { return {key, false, false, false}; }
constexpr Shortcut Ctrl(std::uint16_t key) { return {key, true, false, false}; }
constexpr Shortcut CtrlShift(std::uint16_t key) { return {key, true, true, false}; }
constexpr Shortcut Shift(std::uint16_t key) { return {key, false, true, false}; }
constexpr Shortcut Alt(std::uint16_t key) { return {key, false, false, true}; }

constexpr std::optional<Shortcut> kNone;

const std::array<CommandInfo, kCommandCount> kCommands{{
    {CommandId::EditAddVariable, "actEditAddVariable", u"Edit", u"Add variable...", u"Add new variable",
     Plain(Key::Insert), kNone, 6, false},
    {CommandId::EditAddValue, "actEditAddValue", u"Edit", u"Add value", u"Add value to the current variable",
     Alt(Key::Insert), kNone, 7, false},
    {CommandId::EditUndo, "actEditUndo", u"Edit", u"Undo", u"", Ctrl('Z'), kNone, 1, false},
    {CommandId::EditRedo, "actEditRedo", u"Edit", u"Redo", u"", CtrlShift('Z'), kNone, 2, false},
    {CommandId::FileExit, "actFileExit", u"File", u"Exit", u"", kNone, kNone, -1, false},
    {CommandId::HelpAbout, "actHelpAbout", u"Help", u"About...", u"", Plain(Key::F1), kNone, 17, false},
    {CommandId::EditDelete, "actEditDelete", u"Edit", u"Delete", u"", Plain(Key::Delete), kNone, 5, false},
    {CommandId::EditEditAsText, "actEditEditAsText", u"Edit", u"&Edit", u"", Plain(Key::F2), kNone, 8, false},
    {CommandId::EditEditAsPath, "actEditEditAsPath", u"Edit", u"Insert directory path...", u"", Plain(Key::F7),
     kNone, 9, false},
    {CommandId::EditEditAsFile, "actEditEditAsFile", u"Edit", u"Insert file path...", u"", Plain(Key::F8), kNone,
     10, false},
    {CommandId::EditChangeType, "actEditChangeType", u"Edit", u"Change variable type", u"", Plain(Key::F6), kNone,
     11, false},
    {CommandId::FileSave, "actFileSave", u"File", u"Save", u"", Ctrl('S'), kNone, 0, false},
    {CommandId::FileBackup, "actFileBackup", u"File", u"Backup...", u"", kNone, kNone, -1, false},
    {CommandId::EditMoveUp, "actEditMoveUp", u"Edit", u"Move up", u"Move value up", Ctrl(Key::Up), kNone, 12, false},
    {CommandId::EditMoveDown, "actEditMoveDown", u"Edit", u"Move down", u"Move value down", Ctrl(Key::Down), kNone,
     13, false},
    {CommandId::HelpCheckUpdates, "actHelpCheckUpdates", u"Help", u"Check for updates...", u"", kNone, kNone, 16,
     false},
    {CommandId::FileOptions, "actFileOptions", u"File", u"Options...", u"", kNone, kNone, 14, false},
    {CommandId::ViewShowInformation, "actViewShowInformation", u"View", u"Show/hide Information", u"", kNone, kNone,
     15, true},
    {CommandId::HelpDonate, "actHelpDonate", u"Help", u"Donate...", u"", kNone, kNone, -1, false},
    {CommandId::EditPaste, "actEditPaste", u"Edit", u"Paste", u"", Ctrl('V'), Shift(Key::Insert), 4, false},
    {CommandId::EditCopy, "actEditCopy", u"Edit", u"Copy", u"", Ctrl('C'), Ctrl(Key::Insert), 3, false},
    {CommandId::ViewShowReadOnly, "actViewShowReadOnly", u"View", u"Show/hide read-only variables", u"", Ctrl('H'),
     kNone, 18, true},
    {CommandId::ViewShowMain, "actViewShowMain", u"View", u"Main", u"", kNone, kNone, -1, false},
    {CommandId::ViewShowInterface, "actViewShowInterface", u"View", u"Interface", u"", kNone, kNone, -1, false},
    {CommandId::ViewShowUser, "actViewShowUser", u"View", u"User", u"", kNone, kNone, -1, false},
    {CommandId::EditLong2Short, "actEditLong2Short", u"Edit", u"Convert long path to short", u"", kNone, kNone, -1,
     false},
    {CommandId::EditShort2Long, "actEditShort2Long", u"Edit", u"Convert short path to long", u"", kNone, kNone, -1,
     false},
    {CommandId::EditInline, "actEditInline", u"Edit", u"Inline substitutions", u"", kNone, kNone, -1, false},
    {CommandId::EditCleanup, "actEditCleanup", u"Edit", u"Cleanup paths",
     u"Clean up paths (remove duplicates and empty elements)", kNone, kNone, -1, false},
    {CommandId::EditOpenFolder, "actEditOpenFolder", u"Edit", u"Open folder", u"", kNone, kNone, -1, false},
    {CommandId::EditRefresh, "actEditRefresh", u"Edit", u"Refresh", u"Refresh variables and values", Plain(Key::F5),
     kNone, -1, false},
    {CommandId::EditFind, "actEditFind", u"Edit", u"Find...", u"", Ctrl('F'), kNone, -1, false},
    {CommandId::EditFindNext, "actEditFindNext", u"Edit", u"Find Next", u"", Plain(Key::F3), kNone, -1, false},
    {CommandId::FileRestartAsAdmin, "actFileRestartAsAdmin", u"File", u"Restart as administrator", u"", kNone, kNone,
     19, false},
}};

std::u16string KeyName(std::uint16_t key) {
  switch (key) {
    case Key::Insert: return u"Ins";
    case Key::Delete: return u"Del";
    case Key::Up: return u"Up";
    case Key::Down: return u"Down";
    default: break;
  }
  if (key >= Key::F1 && key < Key::F1 + 12) {
    std::u16string name = u"F";
    for (char digit : std::to_string(key - Key::F1 + 1)) name.push_back(static_cast<char16_t>(digit));
    return name;
  }
  return std::u16string(1, static_cast<char16_t>(key));
}

}  // namespace

const std::array<CommandInfo, kCommandCount>& Commands() { return kCommands; }

const CommandInfo& CommandOf(CommandId id) { return kCommands[static_cast<std::size_t>(id)]; }

std::u16string ShortcutText(const Shortcut& shortcut) {
  std::u16string text;
  if (shortcut.ctrl) text += u"Ctrl+";
  if (shortcut.shift) text += u"Shift+";
  if (shortcut.alt) text += u"Alt+";
  return text + KeyName(shortcut.key);
}

bool IsCommandWired(CommandId id) {
  switch (id) {
    case CommandId::HelpAbout:
    case CommandId::HelpCheckUpdates:
    case CommandId::HelpDonate:
      return false;
    default:
      return true;
  }
}

bool IsCommandEnabled(CommandId id, const EditorState& s) {
  if (!IsCommandWired(id)) return false;
  const bool editableTree = s.treeActive && s.treeEditable;
  const bool writable = editableTree && s.hasFocusedNode && s.variableWritable;
  const bool writableElement = writable && s.focusedIsElement;
  switch (id) {
    case CommandId::EditAddVariable: return editableTree;
    case CommandId::EditAddValue: return writable && (s.variableSplit || s.variableHasNoElements);
    case CommandId::EditUndo: return s.canUndo;
    case CommandId::EditRedo: return s.canRedo;
    case CommandId::EditDelete:
    case CommandId::EditChangeType:
    case CommandId::EditLong2Short:
    case CommandId::EditShort2Long:
    case CommandId::EditInline:
      return writable;
    case CommandId::EditEditAsText: return writable && !s.treeEditing;
    case CommandId::EditEditAsPath:
    case CommandId::EditEditAsFile:
      return writableElement;
    // Typed text is an unsaved change too: Save takes the edit first.
    case CommandId::FileSave: return s.modified || s.editChanged;
    case CommandId::EditMoveUp: return writableElement && s.elementHasPrevious;
    case CommandId::EditMoveDown: return writableElement && s.elementHasNext;
    case CommandId::EditCleanup: return writable && !s.focusedIsElement && s.variableSplit;
    case CommandId::EditOpenFolder:
      return s.treeActive && s.hasFocusedNode && s.focusedIsElement && s.focusedValid && s.elementPath;
    case CommandId::EditFindNext: return s.hasSearchString;
    case CommandId::EditCopy: return s.treeHasFocus && s.hasFocusedNode;
    // The program's own format goes in whatever is focused; text becomes
    // an element of the focused variable.
    case CommandId::EditPaste:
      return editableTree && (s.clipboardHasBlock || (s.clipboardHasText && writable && s.variableSplit));
    case CommandId::FileRestartAsAdmin: return !s.hasWriteAccess;
    default: return true;
  }
}

}  // namespace zelkora
