#include "editor/CommandTable.h"

#include <string>

#include "i18n/Translate.h"

namespace zelkora {
namespace {

constexpr Shortcut Plain(std::uint16_t key) { return {key, false, false, false}; }
constexpr Shortcut Ctrl(std::uint16_t key) { return {key, true, false, false}; }
constexpr Shortcut CtrlShift(std::uint16_t key) { return {key, true, true, false}; }
constexpr Shortcut Shift(std::uint16_t key) { return {key, false, true, false}; }
constexpr Shortcut Alt(std::uint16_t key) { return {key, false, false, true}; }

constexpr std::optional<Shortcut> kNone;

const std::array<CommandInfo, kCommandCount> kCommands{{
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditAddVariable, "actEditAddVariable", u"Edit", N_(u"Add &variable..."), N_(u"Add new variable"),
     Plain(Key::Insert), kNone, 6, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditAddValue, "actEditAddValue", u"Edit", N_(u"Add va&lue"), N_(u"Add value to the current variable"),
     Alt(Key::Insert), kNone, 7, false},
    // TRANSLATORS: menu: Edit
    {CommandId::EditUndo, "actEditUndo", u"Edit", N_(u"&Undo"), u"", Ctrl('Z'), kNone, 1, false},
    // TRANSLATORS: menu: Edit
    {CommandId::EditRedo, "actEditRedo", u"Edit", N_(u"&Redo"), u"", CtrlShift('Z'), kNone, 2, false},
    {CommandId::FileExit, "actFileExit", u"File", N_(u"E&xit"), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Help
    {CommandId::HelpAbout, "actHelpAbout", u"Help", N_(u"&About..."), u"", Plain(Key::F1), kNone, 17, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditDelete, "actEditDelete", u"Edit", N_(u"&Delete"), u"", Plain(Key::Delete), kNone, 5, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditEditAsText, "actEditEditAsText", u"Edit", N_(u"&Edit"), u"", Plain(Key::F2), kNone, 8, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditEditAsPath, "actEditEditAsPath", u"Edit", N_(u"Insert direc&tory path..."), u"", Plain(Key::F7),
     kNone, 9, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditEditAsFile, "actEditEditAsFile", u"Edit", N_(u"Insert f&ile path..."), u"", Plain(Key::F8), kNone,
     10, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditChangeType, "actEditChangeType", u"Edit", N_(u"Change variable t&ype"), u"", Plain(Key::F6), kNone,
     11, false},
    // TRANSLATORS: menu: File
    {CommandId::FileSave, "actFileSave", u"File", N_(u"&Save"), u"", Ctrl('S'), kNone, 0, false},
    // TRANSLATORS: menu: File
    {CommandId::FileBackup, "actFileBackup", u"File", N_(u"&Backup..."), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditMoveUp, "actEditMoveUp", u"Edit", N_(u"&Move up"), N_(u"Move value up"), Ctrl(Key::Up), kNone, 12,
     false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditMoveDown, "actEditMoveDown", u"Edit", N_(u"Move do&wn"), N_(u"Move value down"), Ctrl(Key::Down),
     kNone, 13, false},
    // TRANSLATORS: menu: Help
    {CommandId::HelpCheckUpdates, "actHelpCheckUpdates", u"Help", N_(u"Check for &updates..."), u"", kNone, kNone, 16,
     false},
    // TRANSLATORS: menu: File
    {CommandId::FileOptions, "actFileOptions", u"File", N_(u"&Options..."), u"", kNone, kNone, 14, false},
    {CommandId::ViewShowInformation, "actViewShowInformation", u"View", N_(u"Show/hide Information"), u"", kNone, kNone,
     15, true},
    // TRANSLATORS: menu: Help
    {CommandId::HelpDonate, "actHelpDonate", u"Help", N_(u"&Donate..."), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditPaste, "actEditPaste", u"Edit", N_(u"&Paste"), u"", Ctrl('V'), Shift(Key::Insert), 4, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditCopy, "actEditCopy", u"Edit", N_(u"&Copy"), u"", Ctrl('C'), Ctrl(Key::Insert), 3, false},
    {CommandId::ViewShowReadOnly, "actViewShowReadOnly", u"View", N_(u"Show/hide read-only variables"), u"", Ctrl('H'),
     kNone, 18, true},
    // TRANSLATORS: Main, Interface and User name the toolbars in View > Toolbars; menu: Toolbars
    {CommandId::ViewShowMain, "actViewShowMain", u"View", N_(u"&Main"), u"", kNone, kNone, -1, false},
    {CommandId::ViewShowInterface, "actViewShowInterface", u"View", N_(u"&Interface"), u"", kNone, kNone, -1, false},
    {CommandId::ViewShowUser, "actViewShowUser", u"View", N_(u"&User"), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditLong2Short, "actEditLong2Short", u"Edit", N_(u"Convert long path to &short"), u"", kNone, kNone, -1,
     false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditShort2Long, "actEditShort2Long", u"Edit", N_(u"Convert short path to lon&g"), u"", kNone, kNone, -1,
     false},
    // TRANSLATORS: replaces the %NAME% references in a value by their values.
    {CommandId::EditInline, "actEditInline", u"Edit", N_(u"Inline su&bstitutions"), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditCleanup, "actEditCleanup", u"Edit", N_(u"Cle&anup paths"),
     N_(u"Clean up paths (remove duplicates and empty elements)"), kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditOpenFolder, "actEditOpenFolder", u"Edit", N_(u"&Open folder"), u"", kNone, kNone, -1, false},
    // TRANSLATORS: menu: Edit; menu: tree context
    {CommandId::EditRefresh, "actEditRefresh", u"Edit", N_(u"Refres&h"), N_(u"Refresh variables and values"),
     Plain(Key::F5), kNone, -1, false},
    // TRANSLATORS: menu: Edit
    {CommandId::EditFind, "actEditFind", u"Edit", N_(u"&Find..."), u"", Ctrl('F'), kNone, -1, false},
    // TRANSLATORS: menu: Edit
    {CommandId::EditFindNext, "actEditFindNext", u"Edit", N_(u"Find &Next"), u"", Plain(Key::F3), kNone, -1, false},
    // TRANSLATORS: menu: File
    {CommandId::FileRestartAsAdmin, "actFileRestartAsAdmin", u"File", N_(u"Restart as &administrator"), u"", kNone,
     kNone, 19, false},
    // TRANSLATORS: menu: File
    {CommandId::FileRestore, "actFileRestore", u"File", N_(u"&Restore..."), u"", kNone, kNone, -1, false},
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

bool IsCommandEnabled(CommandId id, const EditorState& s) {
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
