/*
 * A completion popup for one edit control: a form that never takes activation, owned by the edit's
 * root window, holding a sorted owner-drawn list box and a tooltip. The editor calls Initialize to
 * anchor and place it, UpdatePopup after each key to refill it, the ProcessKey methods to move or
 * accept, and Hide to close it. Path entries come from BackgroundCandidates, whose callback posts
 * kCandidatesReady to the form, so a late listing is shown again on the UI thread through
 * UpdatePopup. The form's messages reach the object through GWLP_USERDATA, and contentAssistPos_
 * of -1 marks the popup as closed.
 */
#include "aids/ContentAssist.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "aids/VariablesGetter.h"
#include "platform/WideText.h"
#include "kit/Dpi.h"
#include "kit/Hints.h"

namespace zelkora::ui {
namespace {

constexpr wchar_t kFormClass[] = L"ZelkoraContentAssist";
constexpr int kWidth = 600;
constexpr int kItemHeight = 24;
// Heights are scaled by DPI. The form is five rows plus 2 pixels for the one-pixel frame the list
// leaves at each side, so 600 by 122 at 96 DPI.
constexpr int kVisibleItems = 5;
constexpr int kBelowCaret = 16;
constexpr COLORREF kKeyColour = RGB(128, 0, 0);
// Posted by a listing of path candidates that has ended.
constexpr UINT kCandidatesReady = WM_APP + 7;
// A local disk answers within it; a slower drive's entries show later.
constexpr std::chrono::milliseconds kListingWait{50};

// Registered once per process. The class keeps DefWindowProcW because each form gets FormProc only
// after creation, so the messages sent during CreateWindowExW take the default path.
void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{sizeof(windowClass)};
    windowClass.style = CS_DROPSHADOW;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The grey frame around the list.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNSHADOW);
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

// The buffer holds one extra character for the terminating NUL and is then trimmed. An index the
// list rejects gives an empty text.
std::wstring ListText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

BOOL CALLBACK SendHide(HWND window, LPARAM) {
  // Only our own classes: the message number means something else elsewhere.
  if (reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE)) == GetModuleHandleW(nullptr)) {
    SendMessageW(window, kHideCompletionPopups, 0, 0);
  }
  return TRUE;
}

}  // namespace

// EnumThreadWindows visits only the thread's top-level windows, so each popup form gets the
// message and hides itself, while its child list is never visited.
void HideCompletionPopups() { EnumThreadWindows(GetCurrentThreadId(), &SendHide, 0); }

// The DPI is read first because Scaled uses it. For a WS_POPUP window the parent argument is its
// owner, so the form is destroyed together with the edit's root window. If the form cannot be
// made, candidates_ stays empty and UpdatePopup lists paths at once.
TContentAssist::TContentAssist(IVariablesGetter& varGetter, HWND editField, IFileSystem& fileSystem)
    : editField_(editField), varGetter_(varGetter), fileSystem_(fileSystem) {
  dpi_ = DpiOf(editField_);
  RegisterFormClass();
  const int width = Scaled(kWidth);
  const int height = Scaled(kItemHeight * kVisibleItems) + 2;
  form_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kFormClass, L"", WS_POPUP, 0, 0, width,
                          height, GetAncestor(editField_, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (form_ == nullptr) return;
  candidates_ = std::make_unique<BackgroundCandidates>(
      fileSystem_, [form = form_] { PostMessageW(form, kCandidatesReady, 0, 0); });
  // The user data is set before the window procedure is swapped in, so that FormProc finds the
  // object on its very first message.
  SetWindowLongPtrW(form_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(form_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TContentAssist::FormProc));
  // With LBS_SORT the list orders the entries itself, so indices follow the sorted order rather
  // than the order of adding. LBS_OWNERDRAWVARIABLE asks the form for each row's height and
  // drawing, and LBS_HASSTRINGS keeps the texts for ListText.
  listBox_ = CreateWindowExW(0, L"LISTBOX", L"",
                             WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                                 LBS_NOINTEGRALHEIGHT,
                             1, 1, width - 2, height - 2, form_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (listBox_ == nullptr) return;
  listHook_.Attach(listBox_, [this](UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = OnListMessage(message, lParam);
    return 0;
  });
  auto font = reinterpret_cast<HFONT>(SendMessageW(editField_, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(listBox_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The bold copy draws the key of a hint. If it cannot be made, boldFont_ stays empty and
  // DrawEntry keeps the current font.
  LOGFONTW logFont{};
  if (GetObjectW(font, sizeof(logFont), &logFont) != 0) {
    logFont.lfWeight = FW_BOLD;
    boldFont_.reset(CreateFontIndirectW(&logFont));
  }

  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ != nullptr) {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // With TTF_IDISHWND and uId set to the list's handle, the whole list is one tool. TTF_SUBCLASS
    // lets the tooltip see the list's mouse messages itself, and LPSTR_TEXTCALLBACKW makes it ask
    // the form for its text each time.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(listBox_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Long paths need the room.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(kWidth * 2));
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kHintHidePauseMs, 0));
  }
}

TContentAssist::~TContentAssist() {
  // The hook goes first. Clearing the user data before DestroyWindow makes FormProc fall back to
  // the default procedure, so WM_NCDESTROY no longer writes into this object.
  listHook_.Detach();
  if (form_ != nullptr) {
    SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    DestroyWindow(form_);
  }
}

int TContentAssist::Scaled(int pixels) const { return Scale(pixels, dpi_); }

// The popup sits 16 scaled pixels below the caret. A caret at x 1800 with a width of 600 and a
// work area ending at 1920 moves it to x 1320. If it would run off the bottom and fits above, its
// bottom edge goes to the caret's top.
POINT TContentAssist::OnScreen(POINT caret, int width, int height) const {
  POINT place{caret.x, caret.y + Scaled(kBelowCaret)};
  MONITORINFO monitor{sizeof(monitor)};
  if (!GetMonitorInfoW(MonitorFromPoint(caret, MONITOR_DEFAULTTONEAREST), &monitor)) return place;
  const RECT& work = monitor.rcWork;
  // A popup cut off by the screen's edge hides the entries it is for.
  if (place.x + width > work.right) place.x = std::max<LONG>(work.left, work.right - width);
  if (place.y + height > work.bottom && caret.y - height >= work.top) place.y = caret.y - height;
  return place;
}

// Must come before UpdatePopup, which reads contentAssistPos_ as the anchor. For a positive anchor
// the selection is moved briefly to index position-1 to read where that character sits, then
// restored, so the popup lines up with the start of the completed span. It does not show the form.
void TContentAssist::Initialize(int position, TContentAssistType mode) {
  isVars_ = mode;
  POINT caret{};
  if (position > 0) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(editField_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(editField_, EM_SETSEL, static_cast<WPARAM>(position - 1), static_cast<LPARAM>(position - 1));
    GetCaretPos(&caret);
    SendMessageW(editField_, EM_SETSEL, start, end);
  } else {
    GetCaretPos(&caret);
  }
  if (caret.x < 0) caret = {0, 0};
  ClientToScreen(editField_, &caret);
  if (form_ != nullptr) {
    RECT frame{};
    GetWindowRect(form_, &frame);
    const POINT place = OnScreen(caret, frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(form_, HWND_TOPMOST, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (listBox_ != nullptr) ShowWindow(listBox_, SW_SHOWNA);
  contentAssistPos_ = position;
}

// The start of the selection is taken as the caret. In path mode the listing may take up to
// kListingWait, and a nullopt leaves the current entries and visibility as they are until
// kCandidatesReady calls this again.
void TContentAssist::UpdatePopup() {
  if (listBox_ == nullptr) return;
  const int length = GetWindowTextLengthW(editField_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(editField_, text.data(), length + 1)));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(editField_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The selected text goes when an entry is chosen; it is no part of the prefix.
  const auto prefix = CompletionPrefix(platform::ToUtf16(text), contentAssistPos_, static_cast<int>(start));
  if (!prefix) {
    Hide();
    return;
  }
  std::optional<std::vector<PathCandidate>> paths;
  if (isVars_ == TContentAssistType::Path) {
    paths = candidates_ ? candidates_->For(*prefix, kListingWait) : PathCandidates(fileSystem_, *prefix);
    // Still listing: the entries shown stay until the answer comes.
    if (!paths) return;
  }
  // Redrawing is off while refilling, so the list is not repainted once for each added entry.
  SendMessageW(listBox_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(listBox_, LB_RESETCONTENT, 0, 0);
  switch (isVars_) {
    case TContentAssistType::Path:
      for (const PathCandidate& candidate : *paths) AddEntry(candidate.path, candidate.directory);
      break;
    case TContentAssistType::Variable:
      for (const std::u16string& name : VariableCandidates(varGetter_, *prefix)) AddEntry(name, false);
      break;
    case TContentAssistType::Hints:
      for (const std::u16string& hint : HintCandidates()) AddEntry(hint, false);
      break;
  }
  SendMessageW(listBox_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(listBox_, nullptr, TRUE);
  // Reset so that the tooltip never shows the text of an index from the old entries.
  fOldIndex_ = -1;
  // An empty list hides the popup, and Hide also sets contentAssistPos_ to -1, so a later
  // kCandidatesReady does nothing.
  if (SendMessageW(listBox_, LB_GETCOUNT, 0, 0) <= 0) {
    Hide();
    return;
  }
  SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // Shown without activation: the keyboard stays with the editor.
  SetWindowPos(form_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Item data 1 marks a folder, and DrawEntry reads it to pick the icon. A negative index from
// LB_ADDSTRING means the entry was not added, so no data is set.
void TContentAssist::AddEntry(const std::u16string& text, bool directory) {
  const LRESULT index =
      SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::ToWide(text).c_str()));
  if (index >= 0) SendMessageW(listBox_, LB_SETITEMDATA, static_cast<WPARAM>(index), directory ? 1 : 0);
}

void TContentAssist::Hide() {
  if (tooltip_ != nullptr) SendMessageW(tooltip_, TTM_POP, 0, 0);
  if (form_ != nullptr) ShowWindow(form_, SW_HIDE);
  if (listBox_ != nullptr) ShowWindow(listBox_, SW_HIDE);
  contentAssistPos_ = -1;
}

// Looks at the list box, not the form: Initialize shows it and Hide hides it. So this reports true
// from Initialize on, even while the form still waits for its first entries.
bool TContentAssist::IsVisible() const {
  return listBox_ != nullptr && (GetWindowLongPtrW(listBox_, GWL_STYLE) & WS_VISIBLE) != 0;
}

int TContentAssist::GetSelectionIndex() const {
  if (listBox_ == nullptr) return -1;
  const LRESULT index = SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

std::u16string TContentAssist::GetSelection() const {
  const int index = GetSelectionIndex();
  return index < 0 ? std::u16string() : platform::ToUtf16(ListText(listBox_, index));
}

std::vector<std::u16string> TContentAssist::Entries() const {
  std::vector<std::u16string> entries;
  const LRESULT count = listBox_ == nullptr ? 0 : SendMessageW(listBox_, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) entries.push_back(platform::ToUtf16(ListText(listBox_, i)));
  return entries;
}

void TContentAssist::ProcessKeyDown() {
  const LRESULT count = SendMessageW(listBox_, LB_GETCOUNT, 0, 0);
  // The last entry stays selected rather than the selection vanishing.
  const int next = std::min(GetSelectionIndex() + 1, static_cast<int>(count) - 1);
  SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

void TContentAssist::ProcessKeyUp() {
  // From no selection or from the first entry, the selection stays on entry 0.
  SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(std::max(GetSelectionIndex() - 1, 0)), 0);
}

void TContentAssist::ProcessKeyEnter() {
  const int index = GetSelectionIndex();
  if (isVars_ == TContentAssistType::Hints) {
    // The key reaches the main window's command through the accelerators.
    PostMessageW(editField_, WM_KEYDOWN, index == 0 ? VK_F7 : VK_F8, 0);
  } else if (index >= 0 && contentAssistPos_ >= 1) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(editField_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Replaces the span from the anchor's 0-based index up to the end of the selection with the
    // entry's text. The min keeps the start from passing the end. The TRUE argument lets the user
    // undo the insertion.
    const DWORD from = std::min(static_cast<DWORD>(contentAssistPos_ - 1), end);
    SendMessageW(editField_, EM_SETSEL, from, end);
    SendMessageW(editField_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ListText(listBox_, index).c_str()));
  }
  Hide();
}

int TContentAssist::ItemAt(LPARAM point) const {
  // A nonzero high word means the point lies outside the list's client area. The low word is
  // checked against the count because an empty list has no item there.
  const LRESULT hit = SendMessageW(listBox_, LB_ITEMFROMPOINT, 0, point);
  if (HIWORD(hit) != 0) return -1;
  const int index = LOWORD(hit);
  return index < SendMessageW(listBox_, LB_GETCOUNT, 0, 0) ? index : -1;
}

void TContentAssist::DrawEntry(const DRAWITEMSTRUCT& item) {
  // An itemID of -1 comes for an empty list, and there is nothing to draw.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const RECT& r = item.rcItem;
  HDC dc = item.hDC;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  SetTextColor(dc, textColour);
  const std::wstring text = ListText(listBox_, static_cast<int>(item.itemID));
  // The text sits 6 scaled pixels into a 24-pixel row. Path rows leave 24 pixels on the left for a
  // 16-pixel icon drawn at offset 4.
  const int textTop = r.top + Scaled(6);
  switch (isVars_) {
    case TContentAssistType::Path: {
      SHFILEINFOW info{};
      // By name and attributes alone: the file is not touched.
      const DWORD attributes = item.itemData != 0 ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
      if (SHGetFileInfoW(text.c_str(), attributes, &info, sizeof(info),
                         SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) != 0 &&
          info.hIcon != nullptr) {
        // UniqueIcon releases the icon that SHGetFileInfoW handed out, once it has been drawn.
        const UniqueIcon icon(info.hIcon);
        DrawIconEx(dc, r.left + Scaled(4), r.top + Scaled(4), icon.get(), Scaled(16), Scaled(16), 0, nullptr, DI_NORMAL);
      }
      TextOutW(dc, r.left + Scaled(24), textTop, text.c_str(), static_cast<int>(text.size()));
      break;
    }
    case TContentAssistType::Variable:
      TextOutW(dc, r.left + Scaled(4), textTop, text.c_str(), static_cast<int>(text.size()));
      break;
    case TContentAssistType::Hints: {
      // The first two characters, such as "F7" from HintCandidates, are drawn bold in kKeyColour
      // unless the row is selected. The rest follows 5 scaled pixels after them. SelectScope
      // restores the font before the rest is drawn.
      const int keyLength = static_cast<int>(std::min<std::size_t>(2, text.size()));
      SIZE keySize{};
      {
        const SelectScope bold(dc, boldFont_ ? static_cast<HGDIOBJ>(boldFont_.get()) : GetCurrentObject(dc, OBJ_FONT));
        SetTextColor(dc, selected ? textColour : kKeyColour);
        TextOutW(dc, r.left + Scaled(4), textTop, text.c_str(), keyLength);
        GetTextExtentPoint32W(dc, text.c_str(), keyLength, &keySize);
      }
      SetTextColor(dc, textColour);
      const std::wstring rest = text.substr(static_cast<std::size_t>(keyLength));
      TextOutW(dc, r.left + Scaled(4) + keySize.cx + Scaled(5), textTop, rest.c_str(), static_cast<int>(rest.size()));
      break;
    }
  }
  if ((item.itemState & ODS_FOCUS) != 0 && selected) DrawFocusRect(dc, &r);
}

LRESULT CALLBACK TContentAssist::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TContentAssist*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The user data is null before the constructor sets it and after the destructor clears it, and
  // then the default procedure answers.
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // WM_NCDESTROY is the last message of the form. The list, a child, and the tooltip, owned by the
  // form, are destroyed with it, so all three handles are cleared and the null checks elsewhere
  // stay true.
  if (message == WM_NCDESTROY) {
    // The owner went first: nothing left to destroy later.
    self->form_ = nullptr;
    self->listBox_ = nullptr;
    self->tooltip_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->OnFormMessage(message, wParam, lParam);
}

LRESULT TContentAssist::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      // The form never activates on a click, so the keyboard focus stays in the editor.
      return MA_NOACTIVATE;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(Scaled(kItemHeight));
      return TRUE;
    case WM_DRAWITEM:
      DrawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      if (header.hwndFrom == tooltip_ && header.code == TTN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
        // hintText_ is a member because the tooltip reads the pointer after this handler returns.
        // fOldIndex_ is the entry under the mouse, set in OnListMessage.
        hintText_ = fOldIndex_ >= 0 ? ListText(listBox_, fOldIndex_) : std::wstring();
        info.lpszText = hintText_.data();
      }
      return 0;
    }
    case kHideCompletionPopups:
      Hide();
      return 0;
    case kCandidatesReady:
      // Answers for a prefix typed over since are dropped there.
      if (contentAssistPos_ >= 0 && isVars_ == TContentAssistType::Path) UpdatePopup();
      return 0;
    default:
      return DefWindowProcW(form_, message, wParam, lParam);
  }
}

bool TContentAssist::OnListMessage(UINT message, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Handled here: the list's own click would take the focus from the editor.
      const int index = ItemAt(lParam);
      if (index >= 0) {
        SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ProcessKeyEnter();
      }
      return true;
    }
    case WM_MOUSEMOVE: {
      const int index = ItemAt(lParam);
      if (index != fOldIndex_) {
        // A new entry gets its own hint.
        if (tooltip_ != nullptr) SendMessageW(tooltip_, TTM_POP, 0, 0);
        fOldIndex_ = index;
      }
      // Returning false passes the move on to the list itself, while the tooltip still sees it
      // through its own subclass.
      return false;
    }
    default:
      return false;
  }
}

}  // namespace zelkora::ui
