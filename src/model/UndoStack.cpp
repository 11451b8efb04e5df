#include "model/UndoStack.h"

#include <unordered_set>

#include "model/ETree.h"

namespace zelkora {

TUndoStack::UndoEntry TUndoStack::MakeEntry(TETree& tree) const {
  std::vector<std::uint8_t> bytes = tree.WriteSnapshot();
  // Most steps change one tree only: the other one's state then equals its
  // nearest entry, whose immutable buffer is shared instead of copied.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (it->tree != &tree) continue;
    if (*it->stream == bytes) return {&tree, tree.GetFocusIndex(), it->stream};
    break;
  }
  return {&tree, tree.GetFocusIndex(), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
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
  // A damaged stream throws here and leaves tree and entry as they were.
  recorded.tree->ReadSnapshot(*recorded.stream);
  recorded.tree->FocusByIndex(recorded.focusIndex);
  stack_[index] = std::move(current);
}

std::size_t TUndoStack::MemoryBytes() const {
  std::unordered_set<const std::vector<std::uint8_t>*> counted;
  std::size_t bytes = stack_.capacity() * sizeof(UndoEntry);
  for (const UndoEntry& entry : stack_) {
    if (counted.insert(entry.stream.get()).second) bytes += entry.stream->capacity();
  }
  return bytes;
}

}  // namespace zelkora
