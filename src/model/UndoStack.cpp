#include "model/UndoStack.h"

#include <unordered_set>

#include "model/ETree.h"

namespace zelkora {

TUndoStack::UndoEntry TUndoStack::MakeEntry(TETree& tree) const {
  // The tree's nearest entry lends its unchanged chunks.
  const TreeSnapshot* previous = nullptr;
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (it->tree == &tree) {
      previous = &it->snapshot;
      break;
    }
  }
  return {&tree, tree.GetFocusIndex(), tree.TakeSnapshot(previous)};
}

void TUndoStack::Clear() {
  stack_.clear();
  pos_ = 0;
}

void TUndoStack::PushTree(TETree& tree) {
  UndoEntry entry = MakeEntry(tree);
  stack_.resize(static_cast<std::size_t>(pos_));
  stack_.push_back(std::move(entry));
  ++pos_;
}

void TUndoStack::Push(TETree& tree1, TETree& tree2) {
  PushTree(tree1);
  PushTree(tree2);
}

void TUndoStack::StepBack() {
  if (pos_ == 0) return;
  Exchange(static_cast<std::size_t>(pos_ - 1));
  --pos_;
}

void TUndoStack::Undo() {
  StepBack();
  StepBack();
}

void TUndoStack::Redo() {
  if (!IsRedoable()) return;
  Exchange(static_cast<std::size_t>(pos_));
  ++pos_;
}

void TUndoStack::Exchange(std::size_t index) {
  UndoEntry current = MakeEntry(*stack_[index].tree);
  const UndoEntry& recorded = stack_[index];
  // A damaged snapshot throws here and leaves tree and entry as they were.
  recorded.tree->RestoreSnapshot(recorded.snapshot);
  recorded.tree->FocusByIndex(recorded.focusIndex);
  stack_[index] = std::move(current);
}

std::size_t TUndoStack::MemoryBytes() const {
  // A chunk costs its bytes, its vector and its shared control block.
  constexpr std::size_t kChunkOverhead = sizeof(std::vector<std::uint8_t>) + 2 * sizeof(void*);
  std::unordered_set<const std::vector<std::uint8_t>*> counted;
  std::size_t bytes = stack_.capacity() * sizeof(UndoEntry);
  for (const UndoEntry& entry : stack_) {
    bytes += entry.snapshot.variables.capacity() * sizeof(TreeSnapshot::Chunk);
    for (const TreeSnapshot::Chunk& chunk : entry.snapshot.variables) {
      if (counted.insert(chunk.get()).second) bytes += chunk->capacity() + kChunkOverhead;
    }
  }
  return bytes;
}

}  // namespace zelkora
