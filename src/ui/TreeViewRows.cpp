// The rows of a TreeView: one per variable at once, the elements' rows
// when their variable is first expanded: a screenful at once, the rest in
// time-boxed batches.
#include "ui/TreeView.h"

#include <algorithm>
#include <limits>

#include "platform/WideText.h"

namespace zelkora::ui {
namespace {

// Rows made on each timer message after the first batch: short enough that
// typing and scrolling go on between batches.
constexpr std::chrono::milliseconds kRowsLaterBatch{25};
// How many rows are made between two looks at the clock.
constexpr std::size_t kRowsPerClockCheck = 128;

}  // namespace

HTREEITEM TreeView::ItemOf(const TreeNode* node) const {
  const auto found = items_.find(node);
  return found == items_.end() ? nullptr : found->second;
}

void TreeView::Rebuild() {
  if (hwnd_ == nullptr) return;
  syncing_ = true;
  std::optional<RedrawPause> pause(std::in_place, *this);
  SendMessageW(hwnd_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  items_.clear();
  pending_.clear();
  KillTimer(hwnd_, kInsertRowsTimer);
  for (const auto& variable : tree_.Variables()) {
    if (!variable->IsVisible()) continue;
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = reinterpret_cast<LPARAM>(variable.get());
    const auto parent = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (parent == nullptr) continue;
    items_[variable.get()] = parent;
    // Elements of collapsed variables are inserted when first expanded.
    if (variable->IsExpanded()) {
      InsertElements(*variable, parent);
      SendMessageW(hwnd_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    }
  }
  if (HTREEITEM focused = EnsureRow(tree_.GetFocusedNode())) {
    SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(focused));
  }
  pause.reset();
  syncing_ = false;
}

void TreeView::InsertElements(const TreeNode& variable, HTREEITEM parent) {
  const auto& children = variable.Children();
  if (children.empty()) return;
  if (SendMessageW(hwnd_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)) != 0) return;
  PendingRows rows{&variable, parent, 0};
  // A collapsed parent takes rows without a layout each: no pause needed.
  // But the expand that follows measures the text of every row made, before
  // it returns: only the rows that can be seen at once are made now.
  const TreeNode* lastShown = children[std::min(children.size(), RowsOnScreen()) - 1].get();
  if (InsertRows(rows, Deadline::max(), lastShown)) return;
  pending_.push_back(rows);
  // Timer messages come only when no input waits. Without a timer the rows
  // are made at once: slow, but every element gets its row.
  if (SetTimer(hwnd_, kInsertRowsTimer, USER_TIMER_MINIMUM, nullptr) == 0) InsertPendingRows(Deadline::max());
}

std::size_t TreeView::RowsOnScreen() const {
  const auto rowHeight = static_cast<int>(SendMessageW(hwnd_, TVM_GETITEMHEIGHT, 0, 0));
  // Zero when it fails: one row then, and the timer makes the others.
  const int screens = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return static_cast<std::size_t>(std::max(screens, 0) / std::max(rowHeight, 1)) + 1;
}

bool TreeView::InsertRows(PendingRows& rows, Deadline deadline, const TreeNode* upTo) {
  const auto& children = rows.variable->Children();
  TVINSERTSTRUCTW insert{};
  insert.hParent = rows.parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.cChildren = 0;
  while (rows.next < children.size()) {
    if (upTo == nullptr && rows.next % kRowsPerClockCheck == 0 && rows.next > 0 &&
        std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    const TreeNode* element = children[rows.next++].get();
    insert.item.lParam = reinterpret_cast<LPARAM>(element);
    const auto child =
        reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (child != nullptr) items_[element] = child;
    if (element == upTo) return rows.next == children.size();
  }
  return true;
}

void TreeView::InsertPendingRows(Deadline deadline) {
  if (pending_.empty()) return;
  {
    const RedrawPause pause(*this);
    while (!pending_.empty() && InsertRows(pending_.front(), deadline)) pending_.erase(pending_.begin());
  }
  if (pending_.empty()) KillTimer(hwnd_, kInsertRowsTimer);
}

void TreeView::InsertPendingBatch() {
  // Each batch ends with a layout of every row shown so far: a batch gets at
  // least as long as the last layout took, so that a huge value is not laid
  // out once per few rows.
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::max<std::chrono::steady_clock::duration>(kRowsLaterBatch, lastLayout_);
  const RedrawPause pause(*this);
  while (!pending_.empty() && InsertRows(pending_.front(), start + budget)) pending_.erase(pending_.begin());
  if (pending_.empty()) KillTimer(hwnd_, kInsertRowsTimer);
  layoutStart_ = std::chrono::steady_clock::now();
}

// The row of `node`, made now if its turn has not come yet.
HTREEITEM TreeView::EnsureRow(const TreeNode* node) {
  if (HTREEITEM item = ItemOf(node)) return item;
  if (node == nullptr || node->IsVariable()) return nullptr;
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->variable != node->Parent()) continue;
    const RedrawPause pause(*this);
    if (InsertRows(*it, Deadline::max(), node)) pending_.erase(it);
    break;
  }
  return ItemOf(node);
}

// A variable's row shows its name and value, but no screen shows more of it
// than a character per pixel: the text stops there, so that a value of a
// megabyte is neither joined nor measured whenever its row is laid out.
void TreeView::FillRowText(const TreeNode& node) {
  const auto append = [this](std::u16string_view text) { textBuffer_.append(platform::AsWide(text.data()), text.size()); };
  textBuffer_.clear();
  if (!node.IsVariable()) {
    append(tree_.GetElement(node));
    return;
  }
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : std::numeric_limits<std::size_t>::max();
  append(tree_.GetVariableName(node));
  textBuffer_ += L'=';
  bool first = true;
  for (const auto& element : node.Children()) {
    if (textBuffer_.size() >= limit) break;
    if (!first) textBuffer_ += L';';
    append(tree_.GetElement(*element));
    first = false;
  }
  if (textBuffer_.size() <= limit) return;
  textBuffer_.resize(limit);
  if (IS_HIGH_SURROGATE(textBuffer_.back())) textBuffer_.pop_back();
}

// The control redoes its layout and scroll bar after every row made while
// it draws: thousands of rows would cost the square of their number.
TreeView::RedrawPause::RedrawPause(TreeView& view) : view_(view) {
  if (view_.redrawPauses_++ == 0) SendMessageW(view_.hwnd_, WM_SETREDRAW, FALSE, 0);
}

TreeView::RedrawPause::~RedrawPause() {
  if (--view_.redrawPauses_ > 0) return;
  SendMessageW(view_.hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view_.hwnd_, nullptr, TRUE);
  if (view_.layoutStart_) {
    view_.lastLayout_ = std::chrono::steady_clock::now() - *view_.layoutStart_;
    view_.layoutStart_.reset();
  }
}

}  // namespace zelkora::ui
