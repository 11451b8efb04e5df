#pragma once
// What a view of one TETree hears from it. The model calls these on the
// user-interface thread, after the change is complete. Only FinishEdit may
// change the tree from inside the call (through AcceptEdit); the others
// must only read it.
namespace zelkora {

class TreeNode;

class ITreeObserver {
 public:
  virtual ~ITreeObserver() = default;

  // The node's display data (text, image, marks, font, hint) may have
  // changed: repaint that row.
  virtual void NodeChanged(const TreeNode& node) = 0;
  // Nodes were added, deleted, moved or re-sorted, or the expanded or
  // visible state of some changed, once per batch: rebuild from the model.
  // Nodes that still exist keep their TreeNode*; after a load or a snapshot
  // restore none of the old ones exist.
  virtual void StructureChanged() = 0;
  // The focused node or the selection changed (TETree::GetFocusedNode).
  virtual void FocusChanged() = 0;
  // Open the in-place editor on `node` (an add operation asks for it).
  virtual void StartEdit(const TreeNode& node) = 0;
  // Accept the open in-place edit, if any, and focus the tree; the editor
  // hands its text to TETree::AcceptEdit as on Enter.
  virtual void FinishEdit() = 0;
};

}  // namespace zelkora
