/*
 * Tests which editor commands are enabled for a given EditorState, built by copying a
 * writable-element state and flipping a few flags per case. EnabledIn runs IsCommandEnabled over
 * every entry of Commands() and collects the ids. With adds the commands every state enables, so
 * each case lists only what its state adds. Further tests check Copy and Paste on their own, that
 * each table entry sits at its id's position with no shortcut text used twice, and how
 * ShortcutText renders a few keys.
 */
#include "editor/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelkora {
namespace {

// Walks the whole table, so a command enabled by mistake shows up as an extra id in the compared
// set.
std::set<CommandId> EnabledIn(const EditorState& state) {
  std::set<CommandId> enabled;
  for (const CommandInfo& command : Commands())
    if (IsCommandEnabled(command.id, state)) enabled.insert(command.id);
  return enabled;
}

using C = CommandId;
// Commands every state enables: nothing they need can be missing.
const std::set<CommandId> kAlways{C::FileExit,          C::FileBackup,      C::FileOptions,
                                  C::ViewShowInformation, C::ViewShowReadOnly, C::ViewShowMain,
                                  C::ViewShowInterface, C::ViewShowUser,      C::EditRefresh,
                                  C::HelpAbout,         C::HelpCheckUpdates, C::HelpDonate,
                                  C::EditFind,          C::FileRestore};

std::set<CommandId> With(std::set<CommandId> extra) {
  extra.insert(kAlways.begin(), kAlways.end());
  return extra;
}

// Starting point for most cases: a focused element of a writable, split variable in an active,
// editable tree. Each derived state changes only the flags its case is about.
EditorState WritableElement() {
  EditorState s;
  s.treeActive = s.treeEditable = s.hasFocusedNode = s.focusedIsElement = true;
  s.variableWritable = s.variableSplit = true;
  return s;
}

TEST(CommandTable, EnableRulesByState) {
  struct Case {
    const char* what;
    EditorState state;
    std::set<CommandId> expected;
  };
  EditorState nothing;

  // Neighbours on both sides enable both moves, and a valid element path also enables OpenFolder.
  // invalidPath below clears focusedValid and loses only OpenFolder.
  EditorState middleElement = WritableElement();
  middleElement.elementHasPrevious = middleElement.elementHasNext = true;
  middleElement.elementPath = middleElement.focusedValid = true;

  EditorState firstElement = WritableElement();
  firstElement.elementHasNext = true;

  // The variable node itself enables Cleanup, while EditAsPath, EditAsFile and the moves are left
  // out.
  EditorState splitVariable = WritableElement();
  splitVariable.focusedIsElement = false;

  EditorState unsplitEmptyVariable = splitVariable;
  unsplitEmptyVariable.variableSplit = false;
  unsplitEmptyVariable.variableHasNoElements = true;

  // An unsplit variable that has elements loses AddValue, which the empty one still offers.
  EditorState unsplitVariable = unsplitEmptyVariable;
  unsplitVariable.variableHasNoElements = false;

  EditorState readOnlyElement = middleElement;
  readOnlyElement.variableWritable = false;

  // With neither an editable tree nor write access, only OpenFolder and RestartAsAdmin join the
  // always-enabled set.
  EditorState lockedSystemTree = middleElement;
  lockedSystemTree.treeEditable = false;
  lockedSystemTree.hasWriteAccess = false;

  // While editing in place, EditAsText is off; FileSave turns on only once editChanged is set.
  EditorState editing = middleElement;
  editing.treeEditing = true;

  EditorState typing = editing;
  typing.editChanged = true;

  // Save, Undo, Redo and FindNext follow their own flags and need no tree at all.
  EditorState history;
  history.modified = history.canUndo = history.canRedo = history.hasSearchString = true;

  EditorState invalidPath = middleElement;
  invalidPath.focusedValid = false;

  const std::set<CommandId> elementEdits{C::EditAddVariable, C::EditAddValue,   C::EditDelete,   C::EditEditAsText,
                                         C::EditEditAsPath,  C::EditEditAsFile, C::EditChangeType, C::EditLong2Short,
                                         C::EditShort2Long,  C::EditInline};
  // Both helpers end in With, so kAlways is added back even after minus removes ids.
  auto plus = [](std::set<CommandId> base, std::set<CommandId> more) {
    base.insert(more.begin(), more.end());
    return With(base);
  };
  auto minus = [](std::set<CommandId> base, std::set<CommandId> less) {
    for (CommandId id : less) base.erase(id);
    return With(base);
  };

  const Case cases[] = {
      {"no tree", nothing, With({})},
      {"middle element", middleElement, plus(elementEdits, {C::EditMoveUp, C::EditMoveDown, C::EditOpenFolder})},
      {"first element", firstElement, plus(elementEdits, {C::EditMoveDown})},
      {"split variable", splitVariable,
       With({C::EditAddVariable, C::EditAddValue, C::EditDelete, C::EditEditAsText, C::EditChangeType,
             C::EditLong2Short, C::EditShort2Long, C::EditInline, C::EditCleanup})},
      {"unsplit empty variable", unsplitEmptyVariable,
       With({C::EditAddVariable, C::EditAddValue, C::EditDelete, C::EditEditAsText, C::EditChangeType,
             C::EditLong2Short, C::EditShort2Long, C::EditInline})},
      {"unsplit variable", unsplitVariable,
       With({C::EditAddVariable, C::EditDelete, C::EditEditAsText, C::EditChangeType, C::EditLong2Short,
             C::EditShort2Long, C::EditInline})},
      {"read-only element", readOnlyElement, With({C::EditAddVariable, C::EditOpenFolder})},
      {"system tree without write access", lockedSystemTree, With({C::EditOpenFolder, C::FileRestartAsAdmin})},
      {"editing in place", editing,
       minus(plus(elementEdits, {C::EditMoveUp, C::EditMoveDown, C::EditOpenFolder}), {C::EditEditAsText})},
      {"typing the first change", typing,
       minus(plus(elementEdits, {C::EditMoveUp, C::EditMoveDown, C::EditOpenFolder, C::FileSave}),
             {C::EditEditAsText})},
      {"history and search", history, With({C::FileSave, C::EditUndo, C::EditRedo, C::EditFindNext})},
      {"invalid path", invalidPath, plus(elementEdits, {C::EditMoveUp, C::EditMoveDown})},
  };
  for (const Case& c : cases) EXPECT_EQ(EnabledIn(c.state), c.expected) << c.what;
}

// treeEditing is set to the opposite of treeHasFocus, so in each case either the tree or the
// inline editor has focus. Copy belongs to the tree only while the tree has focus. Pasting text
// needs a writable, split variable and an editable tree. A block may be pasted into any editable
// tree, even with no node focused, as the last checks show.
TEST(CommandTable, CopyAndPasteRules) {
  struct Case {
    const char* what;
    bool element, focused, writable, split, editable, block, text;
    bool copy, paste;
  };
  const Case cases[] = {
      {"text onto a writable split element", true, true, true, true, true, false, true, true, true},
      {"editor has the focus: Copy is the editor's", true, false, true, true, true, false, true, false, true},
      {"text onto a read-only variable", true, true, false, true, true, false, true, true, false},
      {"text onto an unsplit variable", false, true, true, false, true, false, true, true, false},
      {"a block goes anywhere", false, true, false, false, true, true, false, true, true},
      {"not into a tree shown read-only", true, true, true, true, false, true, true, true, false},
      {"an empty clipboard", true, true, true, true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    EditorState s = WritableElement();
    s.focusedIsElement = c.element;
    s.treeHasFocus = c.focused;
    s.treeEditing = !c.focused;
    s.variableWritable = c.writable;
    s.variableSplit = c.split;
    s.treeEditable = c.editable;
    s.clipboardHasBlock = c.block;
    s.clipboardHasText = c.text;
    EXPECT_EQ(IsCommandEnabled(C::EditCopy, s), c.copy) << c.what;
    EXPECT_EQ(IsCommandEnabled(C::EditPaste, s), c.paste) << c.what;
  }
  EditorState noNode;
  noNode.treeActive = noNode.treeHasFocus = noNode.treeEditable = noNode.clipboardHasBlock = true;
  EXPECT_FALSE(IsCommandEnabled(C::EditCopy, noNode));
  EXPECT_TRUE(IsCommandEnabled(C::EditPaste, noNode));
}

// Each entry's id must equal its index, and both shortcuts of every entry are compared by their
// displayed text.
TEST(CommandTable, TableMatchesIdsAndShortcutsAreUnique) {
  std::set<std::u16string> shortcuts;
  for (std::size_t i = 0; i < Commands().size(); ++i) {
    const CommandInfo& command = Commands()[i];
    EXPECT_EQ(static_cast<std::size_t>(command.id), i) << command.name;
    for (const auto& shortcut : {command.shortcut, command.secondShortcut}) {
      if (shortcut) {
        EXPECT_TRUE(shortcuts.insert(ShortcutText(*shortcut)).second) << command.name;
      }
    }
  }
}

TEST(CommandTable, ShortcutTexts) {
  EXPECT_EQ(ShortcutText(*CommandOf(C::EditRedo).shortcut), u"Ctrl+Shift+Z");
  EXPECT_EQ(ShortcutText(*CommandOf(C::EditAddValue).shortcut), u"Alt+Ins");
  EXPECT_EQ(ShortcutText(*CommandOf(C::EditMoveDown).shortcut), u"Ctrl+Down");
  EXPECT_EQ(ShortcutText(*CommandOf(C::EditEditAsFile).shortcut), u"F8");
  EXPECT_EQ(ShortcutText(*CommandOf(C::EditPaste).secondShortcut), u"Shift+Ins");
  // A Shortcut built directly rather than taken from the table is rendered too.
  EXPECT_EQ(ShortcutText(Shortcut{0x70 + 11}), u"F12");
}

}  // namespace
}  // namespace zelkora
