#include "ui/TreeView.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "platform/WideText.h"
#include "ui/DuplicateMark.h"
#include "kit/ImageLists.h"
#include "kit/SkinColours.h"
#include "kit/UnexpectedError.h"

namespace zelkora::ui {
namespace {

constexpr DWORD kTypeAheadResetMs = 1000;
constexpr int kErrorMarkImage = 3;
constexpr int kExclusionMarkImage = 4;
constexpr UINT kReleaseEdits = WM_APP + 1;
// A collapsed variable under a drag opens after the pointer rests this long.
constexpr DWORD kDragExpandDelayMs = 700;

// The views of this process, so that a drop can tell where a drag began.
std::vector<TreeView*>& LiveViews() {
  static std::vector<TreeView*> views;
  return views;
}

}  // namespace

TreeView::TreeView(TETree& tree, IFileSystem& fileSystem, Callbacks callbacks)
    : tree_(tree), fileSystem_(fileSystem), callbacks_(std::move(callbacks)) {}

TreeView::~TreeView() {
  tree_.SetObserver(nullptr);
  retired_.clear();
  std::erase(LiveViews(), this);
  if (dropRegistered_) RevokeDragDrop(hwnd_);
  if (hwnd_ != nullptr) {
    hook_.Detach();
    DestroyWindow(hwnd_);
  }
}

void TreeView::Create(HWND parent, int id, HIMAGELIST images) {
  images_ = images;
  // An empty picture for rows without an image.
  blankImage_ = AppendDrawnImage(images_, [](HDC, int, int) {});
  duplicateImage_ = AppendDrawnImage(images_, &DrawDuplicateMark);
  hwnd_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TVS_HASBUTTONS | TVS_HASLINES |
                              TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_INFOTIP |
                              // Sideways scrolling would hide the names whenever a long row gets the focus;
                              // the hint shows a row in full.
                              TVS_NOHSCROLL,
                          0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  hook_.Attach(hwnd_, [this](UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return OnControlMessage(message, wParam, lParam, handled);
  });
  SendMessageW(hwnd_, TVM_SETEXTENDEDSTYLE, TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
  SendMessageW(hwnd_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  // Row height as the design asks: 20 pixels at 96 DPI.
  SendMessageW(hwnd_, TVM_SETITEMHEIGHT, MulDiv(20, static_cast<int>(GetDpiForWindow(hwnd_)), 96), 0);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  LOGFONTW logFont{};
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GetObjectW(font, sizeof(logFont), &logFont);
  logFont.lfWeight = FW_BOLD;
  boldFont_.reset(CreateFontIndirectW(&logFont));
  // Hints with errors are worth reading: keep them up for 20 seconds.
  if (HWND tips = reinterpret_cast<HWND>(SendMessageW(hwnd_, TVM_GETTOOLTIPS, 0, 0))) {
    SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(20000, 0));
  }
  tree_.SetObserver(this);
  LiveViews().push_back(this);
  Rebuild();
}

bool TreeView::OleReady() {
  if (!ole_) ole_.emplace();
  return ole_->Ok();
}

void TreeView::AcceptDrops() {
  if (hwnd_ == nullptr || dropTarget_ || !OleReady()) return;
  dropTarget_ = std::make_unique<TreeDropTarget>(TreeDropTarget::Handlers{
      [this](IDataObject& data, POINT screen) { return OnDragOver(data, screen); },
      [this](IDataObject& data, POINT screen) { return OnDrop(data, screen); },
      [this] { hoverNode_ = nullptr; }});
  // Without it the view still works; only drops are not taken.
  dropRegistered_ = SUCCEEDED(RegisterDragDrop(hwnd_, dropTarget_.get()));
}

void TreeView::SetEditable(bool editable) {
  editable_ = editable;
  if (!editable) EndEditing(false, false);
}

void TreeView::SetBackground(COLORREF colour) {
  if (hwnd_ != nullptr) SendMessageW(hwnd_, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour));
}

bool TreeView::HasFocus() const { return hwnd_ != nullptr && GetFocus() == hwnd_; }

void TreeView::StartEditFocused() {
  if (TreeNode* node = tree_.GetFocusedNode()) StartEdit(*node);
}

void TreeView::NodeChanged(const TreeNode& node) {
  HTREEITEM item = ItemOf(&node);
  if (item == nullptr) return;
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = item;
  if (SendMessageW(hwnd_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) InvalidateRect(hwnd_, &row, TRUE);
}

void TreeView::StructureChanged() { Rebuild(); }

void TreeView::FocusChanged() {
  HTREEITEM item = EnsureRow(tree_.GetFocusedNode());
  syncing_ = true;
  SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  if (item != nullptr) SendMessageW(hwnd_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  syncing_ = false;
}

void TreeView::StartEdit(const TreeNode& node) {
  HTREEITEM item = EnsureRow(&node);
  if (item == nullptr || !editable_ || !tree_.CanEdit(node)) return;
  EndEditing(true, false);
  SendMessageW(hwnd_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT label{};
  std::memcpy(&label, &item, sizeof(item));
  if (!SendMessageW(hwnd_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) return;
  // The same font the row is painted with, so an invalid element opens bold.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (tree_.GetDisplay(node).bold && boldFont_) font = boldFont_.get();
  RECT text = label;
  if (HDC dc = GetDC(hwnd_)) {
    const SelectScope selected(dc, font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) text.top += (label.bottom - label.top - metrics.tmHeight) / 2;
    ReleaseDC(hwnd_, dc);
  }
  // The item holds the tree's own, changeable node.
  TVITEMW info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  if (!SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info)) || NodeOf(info.lParam) != &node) return;
  auto link = std::make_unique<TETreeStringEditLink>(*this, fileSystem_);
  if (!link->PrepareEdit(*NodeOf(info.lParam), font, text)) return;
  editLink_ = std::move(link);
  editLink_->SetBounds(label);
  editLink_->Edit()->AutoAdjustSize();
  editLink_->BeginEdit();
}

void TreeView::EndEditing(bool accept, bool focusTree) {
  if (!editLink_) return;
  // Out of editLink_ first: the focus change below must not end it twice.
  retired_.push_back(std::move(editLink_));
  TETreeStringEditLink& link = *retired_.back();
  if (accept) link.EndEdit();
  else link.CancelEdit();
  if (focusTree && hwnd_ != nullptr) SetFocus(hwnd_);
  // The edit may be inside its own message handler: it goes later.
  if (hwnd_ != nullptr) PostMessageW(hwnd_, kReleaseEdits, 0, 0);
  if (callbacks_.editEnded) callbacks_.editEnded();
}

void TreeView::FinishEdit() {
  EndEditing(true, false);
  if (hwnd_ != nullptr) SetFocus(hwnd_);
}

void TreeView::OnDoubleClick() {
  TVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(hwnd_, &hit.pt);
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  const TreeNode* focused = tree_.GetFocusedNode();
  if (item != nullptr && (hit.flags & TVHT_ONITEM) != 0 && focused != nullptr && item == ItemOf(focused)) {
    StartEdit(*focused);
  }
}

LRESULT TreeView::OnNotify(NMHDR& header) {
  switch (header.code) {
    case TVN_GETDISPINFOW: {
      auto& info = reinterpret_cast<NMTVDISPINFOW&>(header);
      const TreeNode* node = NodeOf(info.item.lParam);
      if (node == nullptr) return 0;
      if ((info.item.mask & TVIF_TEXT) != 0) {
        FillRowText(*node);
        info.item.pszText = textBuffer_.data();
      }
      if ((info.item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0) {
        int image = node->IsVariable() ? tree_.GetImage(*node) : -1;
        // Elements show an empty picture, so that rows stay aligned, unless
        // they carry the duplicate mark.
        if (image < 0) {
          image = tree_.GetDisplay(*node).duplicateMark && duplicateImage_ >= 0 ? duplicateImage_ : blankImage_;
        }
        info.item.iImage = info.item.iSelectedImage = image;
      }
      if ((info.item.mask & TVIF_CHILDREN) != 0) info.item.cChildren = node->Children().empty() ? 0 : 1;
      return 0;
    }
    case TVN_SELCHANGEDW: {
      const auto& change = reinterpret_cast<NMTREEVIEWW&>(header);
      if (!syncing_ && change.itemNew.hItem != nullptr) tree_.ActivateNode(NodeOf(change.itemNew.lParam));
      return 0;
    }
    case TVN_ITEMEXPANDINGW: {
      const auto& change = reinterpret_cast<NMTREEVIEWW&>(header);
      const TreeNode* node = NodeOf(change.itemNew.lParam);
      if (change.action == TVE_EXPAND && node != nullptr && node->IsVariable()) {
        InsertElements(*node, change.itemNew.hItem);
      }
      return FALSE;
    }
    case TVN_ITEMEXPANDEDW: {
      const auto& change = reinterpret_cast<NMTREEVIEWW&>(header);
      if (!syncing_) {
        if (TreeNode* node = NodeOf(change.itemNew.lParam)) tree_.SetExpanded(*node, change.action == TVE_EXPAND);
      }
      return 0;
    }
    case TVN_GETINFOTIPW: {
      auto& tip = reinterpret_cast<NMTVGETINFOTIPW&>(header);
      const TreeNode* node = NodeOf(tip.lParam);
      hintBuffer_ = node != nullptr ? platform::ToWide(tree_.GetHint(*node)) : std::wstring();
      lstrcpynW(tip.pszText, hintBuffer_.c_str(), tip.cchTextMax);
      return 0;
    }
    case TVN_BEGINDRAGW:
      BeginDrag(reinterpret_cast<NMTREEVIEWW&>(header));
      return 0;
    case NM_DBLCLK:
      OnDoubleClick();
      // The edit, not the expand toggle.
      return TRUE;
    case NM_CUSTOMDRAW:
      return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(header));
    case NM_RCLICK: {
      POINT cursor{};
      GetCursorPos(&cursor);
      TVHITTESTINFO hit{};
      hit.pt = cursor;
      ScreenToClient(hwnd_, &hit.pt);
      if (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))) {
        SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      }
      SetFocus(hwnd_);
      if (callbacks_.contextMenu) callbacks_.contextMenu(cursor);
      return TRUE;
    }
    case NM_SETFOCUS:
      if (callbacks_.focused) callbacks_.focused();
      return 0;
    default:
      return 0;
  }
}

LRESULT TreeView::OnCustomDraw(NMTVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const TreeNode* node = NodeOf(draw.nmcd.lItemlParam);
      if (node == nullptr) return CDRF_DODEFAULT;
      const NodeDisplay display = tree_.GetDisplay(*node);
      LRESULT result = CDRF_DODEFAULT;
      const bool selected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
      if (display.bold && boldFont_) {
        SelectObject(draw.nmcd.hdc, boldFont_.get());
        result |= CDRF_NEWFONT;
      }
      // A skin of its own colours the rows; "Default" leaves them to the system.
      if (ActiveSkin().colours) {
        draw.clrText = SkinColour(selected ? SkinPart::SelectionText : SkinPart::TreeText);
        if (selected) draw.clrTextBk = SkinColour(SkinPart::SelectionBack);
      }
      if (!selected && display.colour == TextColour::Red) draw.clrText = RGB(255, 0, 0);
      if (!selected && display.colour == TextColour::Grey) draw.clrText = RGB(128, 128, 128);
      if (display.errorMark || display.exclusionMark) result |= CDRF_NOTIFYPOSTPAINT;
      return result;
    }
    case CDDS_ITEMPOSTPAINT: {
      const TreeNode* node = NodeOf(draw.nmcd.lItemlParam);
      if (node != nullptr) DrawMarks(draw.nmcd.hdc, reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec), tree_.GetDisplay(*node));
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void TreeView::DrawMarks(HDC dc, HTREEITEM item, const NodeDisplay& display) {
  if (images_ == nullptr) return;
  RECT text{};
  *reinterpret_cast<HTREEITEM*>(&text) = item;
  if (!SendMessageW(hwnd_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) return;
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(images_, &width, &height);
  // Over the variable's own image, which sits just left of its text.
  const int x = text.left - width - 3;
  const int y = text.top + (text.bottom - text.top - height) / 2;
  if (display.errorMark) ImageList_Draw(images_, kErrorMarkImage, dc, x, y, ILD_TRANSPARENT);
  if (display.exclusionMark) ImageList_Draw(images_, kExclusionMarkImage, dc, x, y, ILD_TRANSPARENT);
}

std::optional<RECT> TreeView::RowRect(const TreeNode& node) {
  HTREEITEM item = EnsureRow(&node);
  if (item == nullptr) return std::nullopt;
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  if (!SendMessageW(hwnd_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) return std::nullopt;
  return row;
}

std::unique_ptr<TreeDataObject> TreeView::MakeDragData() const {
  const TreeNode* node = tree_.GetFocusedNode();
  if (node == nullptr || !editable_ || !tree_.CanDrag(*node)) return nullptr;
  return std::make_unique<TreeDataObject>(DragOrigin{GetCurrentProcessId(), reinterpret_cast<std::uintptr_t>(this)},
                                          tree_.GetNodeAsText(*node));
}

void TreeView::BeginDrag(const NMTREEVIEWW& drag) {
  TreeNode* node = NodeOf(drag.itemNew.lParam);
  if (node == nullptr || IsEditing() || !OleReady()) return;
  // The dragged node is the focused one.
  tree_.ActivateNode(node);
  const std::unique_ptr<TreeDataObject> data = MakeDragData();
  if (!data) return;
  TreeDropSource source;
  DWORD effect = DROPEFFECT_NONE;
  // A drop on one of our trees moves the node there itself. Another
  // program takes the text only: the node stays.
  DoDragDrop(data.get(), &source, DROPEFFECT_MOVE, &effect);
}

TETree* TreeView::SourceTreeOf(IDataObject& data) {
  const std::optional<DragOrigin> origin = DragOriginOf(data);
  if (!origin || origin->processId != GetCurrentProcessId()) return nullptr;
  for (TreeView* view : LiveViews()) {
    if (reinterpret_cast<std::uintptr_t>(view) == origin->view) return &view->tree_;
  }
  return nullptr;
}

TreeView::DropSpot TreeView::SpotAt(POINT screen) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(hwnd_, &hit.pt);
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item == nullptr || (hit.flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT)) == 0) {
    return {};
  }
  TVITEMW info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  if (!SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return {};
  DropSpot spot;
  spot.node = NodeOf(info.lParam);
  RECT row{};
  std::memcpy(&row, &item, sizeof(item));
  if (SendMessageW(hwnd_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) {
    // The lowest quarter of the row; above it counts as the upper part.
    spot.lower = hit.pt.y >= row.bottom - (row.bottom - row.top) / 4;
  }
  return spot;
}

DWORD TreeView::OnDragOver(IDataObject& data, POINT screen) {
  const DropSpot spot = SpotAt(screen);
  ExpandOnHover(spot.node);
  return tree_.AcceptsDrop(SourceTreeOf(data), spot.node, editable_) == TETree::DropKind::Refused ? DROPEFFECT_NONE
                                                                                                  : DROPEFFECT_MOVE;
}

DWORD TreeView::OnDrop(IDataObject& data, POINT screen) {
  hoverNode_ = nullptr;
  TETree* source = SourceTreeOf(data);
  const DropSpot spot = SpotAt(screen);
  switch (tree_.AcceptsDrop(source, spot.node, editable_)) {
    case TETree::DropKind::Variable:
      if (!tree_.DropVariable(*source)) return DROPEFFECT_NONE;
      break;
    case TETree::DropKind::Element:
      tree_.DropElement(*source, *spot.node, spot.lower);
      break;
    case TETree::DropKind::Refused:
      return DROPEFFECT_NONE;
  }
  SetFocus(hwnd_);
  return DROPEFFECT_MOVE;
}

void TreeView::ExpandOnHover(TreeNode* node) {
  const DWORD now = GetTickCount();
  if (node != hoverNode_) {
    hoverNode_ = node;
    hoverSince_ = now;
    return;
  }
  if (node == nullptr || !node->IsVariable() || node->IsExpanded() || node->Children().empty()) return;
  if (now - hoverSince_ < kDragExpandDelayMs) return;
  HTREEITEM item = ItemOf(node);
  if (item == nullptr) return;
  // As the user's click would: the rows first, then the model hears of it.
  InsertElements(*node, item);
  syncing_ = true;
  SendMessageW(hwnd_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  syncing_ = false;
  tree_.SetExpanded(*node, true);
}

void TreeView::TypeAhead(wchar_t typed, DWORD time) {
  if (time - lastTypeTime_ > kTypeAheadResetMs) typed_.clear();
  lastTypeTime_ = time;
  typed_.push_back(static_cast<char16_t>(typed));
  // A fresh search starts at the focused node; a longer one may stay there.
  const TreeNode* start = tree_.GetFocusedNode();
  if (typed_.size() == 1 && start != nullptr) start = tree_.GetNextNode(*start);
  if (TreeNode* match = tree_.FindTypeAhead(typed_, start)) tree_.ActivateNode(match);
}

LRESULT TreeView::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_GETDLGCODE:
      handled = true;
      return DLGC_WANTALLKEYS | hook_.CallControl(message, wParam, lParam);
    case WM_COMMAND:
      if (TETreeEdit* edit = InPlaceEdit(); edit != nullptr && reinterpret_cast<HWND>(lParam) == edit->hwnd()) {
        handled = true;
        if (HIWORD(wParam) == EN_CHANGE) edit->AutoAdjustSize();
      }
      return 0;
    case kReleaseEdits:
      handled = true;
      retired_.clear();
      return 0;
    case WM_TIMER:
      if (wParam != kInsertRowsTimer) return 0;
      handled = true;
      InsertPendingBatch();
      return 0;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      // The scroll bar and the wheel go by the rows that exist: the end of
      // a variable must be there to be reached.
      InsertPendingRows(Deadline::max());
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_END || wParam == VK_NEXT) InsertPendingRows(Deadline::max());
      if (wParam == VK_TAB) {
        handled = true;
        if (callbacks_.tabPressed) callbacks_.tabPressed();
        return 0;
      }
      if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 && (GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        if (wParam == VK_OEM_MINUS || wParam == VK_SUBTRACT) {
          handled = true;
          tree_.FullCollapse();
          return 0;
        }
        if (wParam == VK_OEM_PLUS || wParam == VK_ADD) {
          handled = true;
          tree_.FullExpand();
          return 0;
        }
      }
      return 0;
    case WM_CHAR:
      if (wParam == L'\t') {
        handled = true;
        return 0;
      }
      if (wParam > L' ' || wParam == L' ') {
        handled = true;
        TypeAhead(static_cast<wchar_t>(wParam), static_cast<DWORD>(GetMessageTime()));
        return 0;
      }
      return 0;
    case WM_CONTEXTMENU:
      if (callbacks_.contextMenu) {
        handled = true;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (point.x == -1 && point.y == -1) {
          RECT row{};
          HTREEITEM item = ItemOf(tree_.GetFocusedNode());
          *reinterpret_cast<HTREEITEM*>(&row) = item;
          if (item != nullptr && SendMessageW(hwnd_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row))) {
            point = {row.left, row.bottom};
          } else {
            point = {0, 0};
          }
          ClientToScreen(hwnd_, &point);
        }
        callbacks_.contextMenu(point);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace zelkora::ui
