#pragma once
// Two trees wired as the editor wires them: the user tree resolves through
// the system tree, both share one exclusion list, and this fixture is their
// undo sink over a TUndoStack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "model/UndoStack.h"
#include "settings/Exclusions.h"

namespace zelkora::testing {

// Counts what a view would hear.
class CountingObserver : public ITreeObserver {
 public:
  void NodeChanged(const TreeNode&) override { ++nodeChanges; }
  void StructureChanged() override { ++structureChanges; }
  void FocusChanged() override { ++focusChanges; }
  void StartEdit(const TreeNode& node) override { editStarted = &node; }
  void FinishEdit() override { ++finishEdits; }

  int nodeChanges = 0;
  int structureChanges = 0;
  int focusChanges = 0;
  int finishEdits = 0;
  const TreeNode* editStarted = nullptr;
};

class TwoTrees : public ::testing::Test, public IPushInterface {
 protected:
  TwoTrees() {
    sys.SetExclusions(&exclusions);
    user.SetExclusions(&exclusions);
    user.SetResolvingTree(&sys);
    sys.LoadFromRegistry(RegRoot::LocalMachine, kSysKey);
    user.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
  }

  void Push() override { stack.Push(sys, user); }
  void Undo() override { stack.Undo(); }

  static constexpr std::u16string_view kSysKey = u"\\SYSTEM\\Environment";
  static constexpr std::u16string_view kUserKey = u"\\Environment";

  MemoryRegistry registry;
  FakeFileSystem fileSystem;
  ScriptedPrompts prompts;
  TExclusions exclusions;
  TUndoStack stack;
  TETree sys{{registry, fileSystem, prompts}, this};
  TETree user{{registry, fileSystem, prompts}, this};
};

// "NAME=a;b|NAME2=c": the variables in tree order with their values.
inline std::u16string Dump(const TETree& tree) {
  std::u16string text;
  for (const auto& variable : tree.Variables()) {
    if (!text.empty()) text += u'|';
    text += tree.GetNodeAsText(*variable);
  }
  return text;
}

// The element texts of one variable, to tell elements from a joined value.
inline std::vector<std::u16string> Elements(const TETree& tree, const TreeNode& variable) {
  std::vector<std::u16string> texts;
  for (const auto& element : variable.Children()) texts.push_back(tree.GetElement(*element));
  return texts;
}

inline TreeNode& Var(const TETree& tree, std::u16string_view name) {
  TreeNode* node = tree.FindVariable(name);
  if (node == nullptr) throw std::runtime_error("no such variable");
  return *node;
}

inline TreeNode& Elem(const TETree& tree, std::u16string_view name, std::size_t index) {
  return *Var(tree, name).Children().at(index);
}

}  // namespace zelkora::testing
