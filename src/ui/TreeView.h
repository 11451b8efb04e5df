#pragma once
// TreeView: shows one TETree in a comctl32 TreeView and hands the user's
// input to it. The tree is the truth: the view rebuilds its items when the
// tree's structure changes and asks the tree for every text, image, colour,
// mark and hint when it paints. The rows of a variable's elements are made
// when it is first expanded, a screenful at once and the rest in time-boxed
// batches on a timer, so that a value of many thousand elements never holds
// up input.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ETree.h"
#include "model/TreeObserver.h"
#include "kit/ControlHook.h"
#include "kit/GdiObjects.h"
#include "ui/TreeDragDrop.h"
#include "ui/TreeEdit.h"

namespace zelkora::ui {

class TreeView final : public ITreeObserver {
 public:
  struct Callbacks {
    std::function<void()> focused;                  // the view got the input focus
    std::function<void()> tabPressed;               // Tab while the tree itself has the focus
    std::function<void(POINT screen)> contextMenu;  // right click or the menu key
    std::function<void()> editEnded;                // an in-place edit closed
  };

  // `fileSystem` feeds the completion of paths while an element is edited.
  TreeView(TETree& tree, IFileSystem& fileSystem, Callbacks callbacks);
  ~TreeView() override;
  TreeView(const TreeView&) = delete;
  TreeView& operator=(const TreeView&) = delete;

  // `images` (the tree image list) is not owned.
  void Create(HWND parent, int id, HIMAGELIST images);
  // Takes drops from here on; once the window has shown, as starting OLE
  // is slow. Without OLE the view works and takes no drops.
  void AcceptDrops();
  HWND hwnd() const { return hwnd_; }
  TETree& tree() { return tree_; }

  void SetEditable(bool editable);
  bool IsEditable() const { return editable_; }
  void SetBackground(COLORREF colour);
  bool IsEditing() const { return editLink_ != nullptr; }
  bool HasFocus() const;
  void StartEditFocused();
  // The open in-place editor; null when none is open.
  TETreeEdit* InPlaceEdit() const { return editLink_ ? editLink_->Edit() : nullptr; }
  // Ends the open edit: accepted, or cancelled as by Escape; then, with
  // `focusTree`, the tree takes the focus back.
  void EndEditing(bool accept, bool focusTree);

  // WM_NOTIFY from the control, forwarded by its parent.
  LRESULT OnNotify(NMHDR& header);

  // Drag and drop. The target OLE calls while a drag passes over the view;
  // null when OLE is not available on this thread.
  IDropTarget* DropTarget() const { return dropTarget_.get(); }
  // What a drag of the focused node offers; null when it may not be dragged.
  std::unique_ptr<TreeDataObject> MakeDragData() const;
  // The row of `node` in client coordinates, when it has one.
  std::optional<RECT> RowRect(const TreeNode& node);

  // ITreeObserver
  void NodeChanged(const TreeNode& node) override;
  void StructureChanged() override;
  void FocusChanged() override;
  void StartEdit(const TreeNode& node) override;
  void FinishEdit() override;

 private:
  // OLE started on first need.
  bool OleReady();
  LRESULT OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  using Deadline = std::chrono::steady_clock::time_point;
  static constexpr UINT_PTR kInsertRowsTimer = 1;
  // Rows still to be made for the elements of one expanded variable.
  struct PendingRows {
    const TreeNode* variable;
    HTREEITEM parent;
    std::size_t next;
  };
  void Rebuild();
  // Makes the first rows of an expanded variable's elements; the rest follow
  // on the timer.
  void InsertElements(const TreeNode& variable, HTREEITEM parent);
  // As many rows as the screens can show, however the window is placed.
  std::size_t RowsOnScreen() const;
  // Makes rows until the deadline passes (or, with `upTo`, until that
  // element has its row); true when the variable has all its rows.
  bool InsertRows(PendingRows& rows, Deadline deadline, const TreeNode* upTo = nullptr);
  void InsertPendingRows(Deadline deadline);
  // One timer's batch of rows.
  void InsertPendingBatch();
  // Rows made while one lives are laid out once, when the last one ends.
  class RedrawPause {
   public:
    explicit RedrawPause(TreeView& view);
    ~RedrawPause();
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

   private:
    TreeView& view_;
  };
  HTREEITEM EnsureRow(const TreeNode* node);
  // The text of a node's row into textBuffer_.
  void FillRowText(const TreeNode& node);
  HTREEITEM ItemOf(const TreeNode* node) const;
  static TreeNode* NodeOf(LPARAM param) { return reinterpret_cast<TreeNode*>(param); }
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw);
  void DrawMarks(HDC dc, HTREEITEM item, const NodeDisplay& display);
  void TypeAhead(wchar_t typed, DWORD time);
  void OnDoubleClick();
  void BeginDrag(const NMTREEVIEWW& drag);
  struct DropSpot {
    TreeNode* node = nullptr;  // under the pointer
    bool lower = false;     // the pointer is in the lower part of its row
  };
  DropSpot SpotAt(POINT screen);
  // The tree a drag started in, when it is one of this process.
  static TETree* SourceTreeOf(IDataObject& data);
  DWORD OnDragOver(IDataObject& data, POINT screen);
  DWORD OnDrop(IDataObject& data, POINT screen);
  void ExpandOnHover(TreeNode* node);

  TETree& tree_;
  IFileSystem& fileSystem_;
  Callbacks callbacks_;
  HWND hwnd_ = nullptr;
  HIMAGELIST images_ = nullptr;
  int blankImage_ = -1;
  int duplicateImage_ = -1;
  bool editable_ = true;
  bool syncing_ = false;
  int redrawPauses_ = 0;
  // How long the control took to lay out the rows after the last batch.
  std::optional<std::chrono::steady_clock::time_point> layoutStart_;
  std::chrono::steady_clock::duration lastLayout_{};
  std::unordered_map<const TreeNode*, HTREEITEM> items_;
  std::vector<PendingRows> pending_;
  std::wstring textBuffer_;
  std::wstring hintBuffer_;
  UniqueFont boldFont_;
  ControlHook hook_;
  std::u16string typed_;
  DWORD lastTypeTime_ = 0;
  std::unique_ptr<TETreeStringEditLink> editLink_;
  // Ended edits, freed once the message that ended them is handled.
  std::vector<std::unique_ptr<TETreeStringEditLink>> retired_;
  // Before the target: OLE goes after it. Started by the first drag or
  // AcceptDrops, not with the window.
  std::optional<OleSession> ole_;
  std::unique_ptr<TreeDropTarget> dropTarget_;
  bool dropRegistered_ = false;
  const TreeNode* hoverNode_ = nullptr;
  DWORD hoverSince_ = 0;
};

}  // namespace zelkora::ui
