#include "ui/TreeEdit.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "platform/WideText.h"
#include "kit/Dpi.h"
#include "kit/GdiObjects.h"
#include "ui/TreeView.h"

namespace zelkora::ui {
namespace {

constexpr int kMinimumWidth = 30;

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

RECT WindowRectIn(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

// ---- TETreeEdit -------------------------------------------------------------

TETreeEdit::TETreeEdit(TETreeStringEditLink& link, HWND tree, HFONT font, bool completion, IFileSystem& fileSystem)
    : tree_(tree), link_(&link) {
  const bool themed = IsAppThemed() && GetWindowTheme(tree) != nullptr;
  // Multi-line only so that the formatting rectangle is honoured; Enter and
  // Tab never arrive as characters, so it behaves as one line.
  hwnd_ = CreateWindowExW(themed ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"",
                          WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL | (themed ? 0 : WS_BORDER), 0, 0, 0, 0, tree,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ == nullptr) return;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  hook_.Attach(hwnd_, [this](UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return OnMessage(message, wParam, lParam, handled);
  });
  if (completion) contentAssist_ = std::make_unique<TContentAssist>(*this, hwnd_, fileSystem);
}

TETreeEdit::~TETreeEdit() {
  contentAssist_.reset();
  if (hwnd_ != nullptr) {
    hook_.Detach();
    DestroyWindow(hwnd_);
  }
}

std::u16string TETreeEdit::Text() const {
  const int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  return platform::ToUtf16(text);
}

bool TETreeEdit::TextDiffersFromNode() const {
  return link_ != nullptr && Text() != link_->Tree().GetEditText(link_->Node());
}

void TETreeEdit::HidePopup() {
  if (contentAssist_ && contentAssist_->IsVisible()) contentAssist_->Hide();
}

void TETreeEdit::AutoAdjustSize() {
  if (link_ == nullptr || hwnd_ == nullptr) return;
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  const std::wstring text = platform::ToWide(Text());
  SIZE size{};
  if (HDC dc = GetDC(hwnd_)) {
    const SelectScope font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(hwnd_, dc);
  }
  // The same room on the right as before the text, and the caret.
  const int wanted = size.cx + 2 * link_->TextOffset() + GetSystemMetrics(SM_CXEDGE);
  RECT bounds = WindowRectIn(hwnd_, tree_);
  // The node under the part the edit gives up shows again.
  if (wanted < bounds.right - bounds.left) InvalidateRect(tree_, &bounds, TRUE);
  bounds.right = bounds.left + wanted;
  link_->SetBounds(bounds);
  ShowTextFromItsStart();
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TETreeEdit::ShowTextFromItsStart() {
  // The control scrolled while the text outgrew the old width; it does not
  // scroll back when the edit widens. Scrolling to the first character and
  // then to the caret shows the text from its start whenever it fits, and
  // the caret always.
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SendMessageW(hwnd_, EM_SETSEL, 0, 0);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
  SendMessageW(hwnd_, EM_SETSEL, start, end);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

void TETreeEdit::UpdateCompletion(bool explicitRequest) {
  if (!contentAssist_ || link_ == nullptr) return;
  const TETree& tree = link_->Tree();
  const bool expandable =
      tree.GetVariableType(TETree::GetVariableNode(link_->Node())) == TRegDataType::rdExpandString;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // A selection is what the chosen entry replaces: the text before it decides.
  const auto anchor = CompletionTrigger(expandable, Text(), static_cast<int>(start), explicitRequest);
  if (!anchor) {
    contentAssist_->Hide();
    return;
  }
  contentAssist_->Initialize(anchor->position, anchor->mode);
  contentAssist_->UpdatePopup();
}

std::vector<std::u16string> TETreeEdit::GetVariablesStartedWith(std::u16string_view s) {
  if (link_ == nullptr) return {};
  return link_->Tree().GetVariablesStartedWith(s);
}

std::optional<std::vector<std::u16string>> TETreeEdit::GetResolvedVariablesStartedWith(std::u16string_view s) {
  if (link_ == nullptr || link_->Tree().GetResolvingTree() == nullptr) return std::nullopt;
  return link_->Tree().GetResolvingTree()->GetVariablesStartedWith(s);
}

LRESULT TETreeEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_GETDLGCODE:
      handled = true;
      return hook_.CallControl(message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case WM_CHAR: {
      const bool control = KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
      // Ctrl+Enter arrives as a line feed: the value stays one line.
      if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n' || wParam == VK_ESCAPE || wParam == 1 ||
          (wParam == L' ' && control)) {
        handled = true;
        return 0;
      }
      handled = true;
      const LRESULT result = hook_.CallControl(message, wParam, lParam);
      UpdateCompletion(false);
      return result;
    }
    case WM_KEYDOWN: {
      LRESULT result = 0;
      handled = OnKeyDown(wParam, lParam, result);
      return result;
    }
    case WM_PASTE: {
      // A pasted line break would make a second, invisible line.
      handled = true;
      const LRESULT result = hook_.CallControl(message, wParam, lParam);
      std::u16string text = Text();
      if (text.find_first_of(u"\r\n") != std::u16string::npos) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const auto removedBefore = static_cast<DWORD>(
            std::count_if(text.begin(), text.begin() + std::min<std::size_t>(end, text.size()),
                          [](char16_t c) { return c == u'\r' || c == u'\n'; }));
        std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        SetWindowTextW(hwnd_, platform::ToWide(text).c_str());
        SendMessageW(hwnd_, EM_SETMODIFY, TRUE, 0);
        SendMessageW(hwnd_, EM_SETSEL, end - removedBefore, end - removedBefore);
        AutoAdjustSize();
      }
      return result;
    }
    case WM_KILLFOCUS: {
      handled = true;
      const LRESULT result = hook_.CallControl(message, wParam, lParam);
      HidePopup();
      if (link_ != nullptr && !link_->IsStopping()) link_->View().EndEditing(true, false);
      return result;
    }
    case WM_DESTROY:
      if (link_ != nullptr && !link_->IsStopping()) link_->EditDestroyed();
      link_ = nullptr;
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      return 0;
    default:
      return 0;
  }
}

bool TETreeEdit::OnKeyDown(WPARAM key, LPARAM lParam, LRESULT& result) {
  const bool control = KeyDown(VK_CONTROL);
  const bool popupVisible = contentAssist_ && contentAssist_->IsVisible();
  switch (key) {
    case VK_RETURN:
      if (popupVisible && contentAssist_->GetSelectionIndex() >= 0) {
        contentAssist_->ProcessKeyEnter();
        return true;
      }
      if (link_ != nullptr) link_->View().EndEditing(true, true);
      return true;
    case VK_ESCAPE:
      HidePopup();
      if (link_ != nullptr) link_->View().EndEditing(false, true);
      return true;
    case VK_SPACE:
      if (!control) return false;
      UpdateCompletion(true);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (popupVisible) {
        if (key == VK_UP) contentAssist_->ProcessKeyUp();
        else contentAssist_->ProcessKeyDown();
        return true;
      }
      // One line: up and down move the caret sideways.
      result = hook_.CallControl(WM_KEYDOWN, key == VK_UP ? VK_LEFT : VK_RIGHT, lParam);
      return true;
    case 'A':
      if (!control || KeyDown(VK_SHIFT) || KeyDown(VK_MENU)) return false;
      HidePopup();
      SendMessageW(hwnd_, EM_SETSEL, 0, -1);
      return true;
    default:
      result = hook_.CallControl(WM_KEYDOWN, key, lParam);
      if (contentAssist_ && contentAssist_->IsVisible()) UpdateCompletion(false);
      return true;
  }
}

// ---- TETreeStringEditLink ---------------------------------------------------

TETreeStringEditLink::TETreeStringEditLink(TreeView& view, IFileSystem& fileSystem)
    : view_(view), fileSystem_(fileSystem) {}

TETree& TETreeStringEditLink::Tree() const { return view_.tree(); }


bool TETreeStringEditLink::PrepareEdit(TreeNode& node, HFONT font, RECT textBounds) {
  if (!Tree().CanEdit(node)) return false;
  node_ = &node;
  textBounds_ = textBounds;
  edit_ = std::make_unique<TETreeEdit>(*this, view_.hwnd(), font, !node.IsVariable(), fileSystem_);
  if (edit_->hwnd() == nullptr) return false;
  SetWindowTextW(edit_->hwnd(), platform::ToWide(Tree().GetEditText(node)).c_str());
  SendMessageW(edit_->hwnd(), EM_SETMODIFY, FALSE, 0);
  return true;
}

bool TETreeStringEditLink::BeginEdit() {
  if (stopping_) return false;
  HWND edit = edit_->hwnd();
  ShowWindow(edit, SW_SHOW);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  if (TContentAssist* popup = edit_->ContentAssist(); popup != nullptr && GetWindowTextLengthW(edit) == 0) {
    popup->Initialize(0, TContentAssistType::Hints);
    popup->UpdatePopup();
  }
  return true;
}

bool TETreeStringEditLink::EndEdit() {
  if (stopping_) return false;
  stopping_ = true;
  const bool modified = SendMessageW(edit_->hwnd(), EM_GETMODIFY, 0, 0) != 0;
  const std::u16string text = modified ? edit_->Text() : Tree().GetEditText(*node_);
  ShowWindow(edit_->hwnd(), SW_HIDE);
  edit_->Unbind();
  // An unchanged text changes nothing but still closes the edit for the tree.
  Tree().AcceptEdit(*node_, text);
  return true;
}

bool TETreeStringEditLink::CancelEdit() {
  if (stopping_) return false;
  stopping_ = true;
  ShowWindow(edit_->hwnd(), SW_HIDE);
  edit_->Unbind();
  Tree().CancelEdit(true);
  return true;
}

void TETreeStringEditLink::EditDestroyed() {
  stopping_ = true;
  if (SendMessageW(edit_->hwnd(), EM_GETMODIFY, 0, 0) != 0) Tree().AcceptEdit(*node_, edit_->Text());
}

RECT TETreeStringEditLink::GetBounds() const { return WindowRectIn(edit_->hwnd(), view_.hwnd()); }

void TETreeStringEditLink::SetBounds(RECT bounds) {
  if (stopping_ || !edit_) return;
  const UINT dpi = DpiOf(view_.hwnd());
  bounds.left = std::max(bounds.left, 0L);
  const int minimum = Scale(kMinimumWidth, dpi);
  if (bounds.right - bounds.left < minimum) bounds.right = bounds.left + minimum;
  RECT treeClient{};
  GetClientRect(view_.hwnd(), &treeClient);
  bounds.right = std::min(bounds.right, treeClient.right);
  HWND edit = edit_->hwnd();
  MoveWindow(edit, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);

  // The text stands exactly where the tree drew it: the tree draws it an
  // edge's width into its label, below `textBounds_.top`.
  POINT origin{0, 0};
  MapWindowPoints(edit, view_.hwnd(), &origin, 1);
  const POINT wanted{textBounds_.left + GetSystemMetrics(SM_CXEDGE) - origin.x, textBounds_.top - origin.y};
  RECT client{};
  GetClientRect(edit, &client);
  RECT format{wanted.x, wanted.y, client.right, client.bottom};
  // The control adds borders and margins of its own to the rectangle it is
  // given: measure them once and give it what lands where wanted.
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
  RECT actual{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&actual));
  format.left += wanted.x - actual.left;
  format.top = std::max(format.top + wanted.y - actual.top, -1L);
  format.right += client.right - actual.right;
  SendMessageW(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
  textOffset_ = static_cast<int>(wanted.x + origin.x - bounds.left);
}

}  // namespace zelkora::ui
