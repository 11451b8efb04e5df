#pragma once
// Undo and redo over whole snapshots of both trees. Every recorded step
// holds one entry per tree (system tree first), so the position moves by two
// per user action. An entry keeps the tree's serialized content and the
// position of its focused node; exchanging an entry with the tree's current
// state is both undo and redo.
//
// Snapshots are made of immutable per-variable chunks; a new entry shares
// every chunk that is unchanged since the tree's nearest entry, so a step
// costs about the variables it changed, not two whole trees.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/TreeSnapshot.h"

namespace zelkora {

class TETree;

// The undo sink a tree holds; the editor implements it over TUndoStack.
class IPushInterface {
 public:
  virtual ~IPushInterface() = default;
  // Records both trees before a change.
  virtual void Push() = 0;
  // Takes the last recorded step back.
  virtual void Undo() = 0;
};

class TUndoStack {
 public:
  TUndoStack() = default;
  TUndoStack(const TUndoStack&) = delete;
  TUndoStack& operator=(const TUndoStack&) = delete;

  void Clear();
  // Records `tree1` then `tree2`; discards every redo entry.
  void Push(TETree& tree1, TETree& tree2);
  // Two entries back; nothing when there is nothing to undo.
  void Undo();
  // One entry forward; the editor calls it twice per step.
  void Redo();

  std::int32_t GetPos() const { return pos_; }
  bool IsUndoable() const { return pos_ > 0; }
  bool IsRedoable() const { return static_cast<std::size_t>(pos_) < stack_.size(); }

  // Bytes held by all entries, a shared chunk counted once.
  std::size_t MemoryBytes() const;

 private:
  struct UndoEntry {
    TETree* tree;
    std::uint32_t focusIndex;
    TreeSnapshot snapshot;
  };

  UndoEntry MakeEntry(TETree& tree) const;
  void PushTree(TETree& tree);
  void StepBack();
  // Restores the tree of entry `index` from it and keeps the tree's state
  // before the restore in its place.
  void Exchange(std::size_t index);

  std::vector<UndoEntry> stack_;
  std::int32_t pos_ = 0;
};

}  // namespace zelkora
