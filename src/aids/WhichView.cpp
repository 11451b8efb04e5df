#include "aids/WhichView.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/ETree.h"
#include "model/ImmediateProbes.h"
#include "base/TextServices.h"
#include "platform/WideText.h"
#include "kit/Dpi.h"
#include "kit/UnexpectedError.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

constexpr int kLabelId = 1;
constexpr int kEditId = 2;
constexpr int kListId = 3;
constexpr int kMargin = 4;
constexpr int kEditHeight = 21;
constexpr int kLabelWidth = 110;
constexpr int kEditWidth = 220;

// Result, file, scope, variable, element number, text of the element.
constexpr int kColumnWidths[] = {160, 300, 70, 70, 60, 260};

void SetCell(HWND list, int row, int column, const std::u16string& text) {
  std::wstring wide = platform::ToWide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

WhichView::WhichView(const TETree& system, const TETree& user, IFileSystem& fileSystem, ShowElement showElement,
                     MakeFolderWatch makeWatch)
    : system_(system),
      user_(user),
      showElement_(std::move(showElement)),
      makeWatch_(std::move(makeWatch)),
      probes_(std::make_shared<SearchProbes>(fileSystem)) {}

void WhichView::Create(HWND parent, int id) { CreateChild(L"ZelkoraWhichView", parent, id, 0); }

LRESULT WhichView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      // The name changed: search at once, not at the next tick.
      if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) Refresh();
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case kRowsReady:
      OnRowsReady();
      return 0;
    case kDirectoriesChanged:
      // Taken now, so the watch tells of the next change too; searched at
      // the next tick the page is shown at.
      if (watch_) watch_->TakeChanged();
      schedule_.DirectoriesChanged();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void WhichView::OnCreate() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  const HWND label =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 0, 0, 0, 0, hwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabelId)), instance, nullptr);
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0,
                          0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 0,
                          0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
  if (label == nullptr || edit_ == nullptr || list_ == nullptr)
    throw std::runtime_error("Cannot create the Which page");
  nameBoxHook_.Attach(edit_, [this](UINT message, WPARAM wParam, LPARAM, bool& handled) {
    return OnNameBoxMessage(message, wParam, handled);
  });
  for (const HWND control : {label, edit_, list_}) SendMessageW(control, WM_SETFONT, font, FALSE);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  job_.emplace([window = hwnd()] { PostMessageW(window, kRowsReady, 0, 0); });
  const UINT dpi = DpiOf(hwnd());
  int index = 0;
  for (const int width : kColumnWidths) {
    LVCOLUMNW entry{};
    entry.mask = LVCF_WIDTH;
    entry.cx = Scale(width, dpi);
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&entry));
  }
  Retranslate();
}

void WhichView::Retranslate() {
  if (edit_ == nullptr) return;
  // TRANSLATORS: window: main
  SetWindowTextW(GetDlgItem(hwnd(), kLabelId), Text(u"&Program name:").c_str());
  SendMessageW(edit_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Text(u"python, git.exe, code.cmd").c_str()));
  const std::u16string captions[] = {_(u"Result"),   _(u"File or directory"), _(u"Scope"),
                                     _(u"Variable"), _(u"Element"),           _(u"Text of the element")};
  int index = 0;
  for (const std::u16string& caption : captions) {
    std::wstring text = platform::ToWide(caption);
    LVCOLUMNW entry{};
    entry.mask = LVCF_TEXT;
    entry.pszText = text.data();
    SendMessageW(list_, LVM_SETCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&entry));
  }
  // The rows' own texts follow the language too.
  Fill();
}

void WhichView::OnSize(int width, int height) {
  const UINT dpi = DpiOf(hwnd());
  const int margin = Scale(kMargin, dpi);
  const int editHeight = Scale(kEditHeight, dpi);
  const int labelWidth = Scale(kLabelWidth, dpi);
  MoveWindow(GetDlgItem(hwnd(), kLabelId), margin, margin, labelWidth, editHeight, TRUE);
  MoveWindow(edit_, margin + labelWidth, margin, Scale(kEditWidth, dpi), editHeight, TRUE);
  const int top = 2 * margin + editHeight;
  MoveWindow(list_, margin, top, width > 2 * margin ? width - 2 * margin : 0,
             height > top + margin ? height - top - margin : 0, TRUE);
  FitColumns();
}

LRESULT WhichView::OnNotify(const NMHDR& header) {
  if (header.hwndFrom != list_) return 0;
  if (header.code == LVN_ITEMACTIVATE) {
    // A double click, or Return where the list reports it so.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
    if (activate.iItem >= 0) ShowRow(static_cast<std::size_t>(activate.iItem));
  } else if (header.code == NM_RETURN) {
    // Some lists report Return only so; showing a row twice does no harm.
    const auto focused = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (focused >= 0) ShowRow(static_cast<std::size_t>(focused));
  }
  return 0;
}

void WhichView::ShowRow(std::size_t row) {
  if (row >= rows_.size() || !showElement_) return;
  showElement_(rows_[row].scope, rows_[row].index);
}

void WhichView::ShowWinner() {
  // The name or the trees may have changed since the last tick.
  if (!schedule_.Answers(CurrentInputs())) Refresh();
  if (schedule_.WaitForWinner()) return;
  const auto winner =
      std::find_if(rows_.begin(), rows_.end(), [](const WhichRow& row) { return row.kind == WhichKind::Runs; });
  if (winner == rows_.end()) {
    MessageBeep(MB_OK);
    return;
  }
  ShowRow(static_cast<std::size_t>(winner - rows_.begin()));
}

void WhichView::EnterList() {
  if (rows_.empty()) return;
  SetFocus(list_);
  if (SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) >= 0) return;
  LVITEMW state{};
  state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  state.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

LRESULT WhichView::OnNameBoxMessage(UINT message, WPARAM wParam, bool& handled) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_DOWN) return 0;
      handled = true;
      if (wParam == VK_RETURN) {
        ShowWinner();
      } else {
        EnterList();
      }
      return 0;
    case WM_CHAR:
      // The Return already acted; a single-line box would only beep.
      handled = wParam == L'\r';
      return 0;
    default:
      return 0;
  }
}

WhichInputs WhichView::CurrentInputs() const {
  return {platform::ToUtf16(WindowText(edit_)), system_.ContentGeneration(), user_.ContentGeneration()};
}

void WhichView::MakeWatch() {
  if (!makeWatch_) return;
  try {
    watch_ = makeWatch_([window = hwnd()] { PostMessageW(window, kDirectoriesChanged, 0, 0); });
  } catch (const std::exception&) {
    // Without a watch the page searches again from time to time.
    watch_.reset();
  }
}

void WhichView::Refresh() {
  if (edit_ == nullptr) return;
  const WhichInputs inputs = CurrentInputs();
  const WhichSchedule::Decision decision = schedule_.Refresh(inputs, std::chrono::steady_clock::now());
  if (decision.step == WhichSchedule::Step::None) return;
  if (decision.renewWatch && watch_) MakeWatch();
  if (decision.step == WhichSchedule::Step::Clear) {
    StopSearch();
    rows_.clear();
    Fill();
    return;
  }
  StartSearch(inputs.name, decision.fresh);
}

void WhichView::StopSearch() {
  // A stopped search ends on its own at its next element; one caught in a
  // slow probe (an unreachable share) holds up nothing but its own end.
  if (job_) job_->Cancel();
}

void WhichView::StartSearch(const std::u16string& name, bool fresh) {
  StopSearch();
  if (!job_) return;
  // Made at the first search, not at the start of a window that may never
  // show the page.
  if (!watch_) MakeWatch();
  const bool started = job_->Start([probes = probes_, name, fresh, watch = watch_,
                                    path = EffectivePath(system_, user_),
                                    extensions = EffectivePathExtensions(system_, user_)](std::stop_token stop) {
    SearchAnswer answer;
    // Here, not in the window, a search waits for a stopped one still
    // probing: the probes serve one search at a time.
    const std::lock_guard lock(probes->mutex);
    if (stop.stop_requested()) return answer;
    // Watched before they are searched: a change meanwhile is told.
    answer.watched = watch && WatchSearchedDirectories(*watch, path, stop);
    if (fresh) probes->cache.Forget();
    probes->cache.BeginTick();
    answer.rows = FindProgram(name, path, extensions, probes->cache, stop);
    return answer;
  });
  // Without a thread to search with, the rows stay as they are until the
  // next change tries again.
  if (!started) return;
  ++search_;
  schedule_.Started();
}

void WhichView::OnRowsReady() {
  // An answer to a search since replaced never comes.
  std::optional<SearchAnswer> answer = job_ ? job_->Take() : std::nullopt;
  if (!answer) return;
  std::vector<WhichRow> rows = std::move(answer->rows);
  const bool showWinner = schedule_.Answered(answer->watched, std::chrono::steady_clock::now());
  // A check that found nothing new keeps the list and its selection.
  if (rows != rows_) {
    rows_ = std::move(rows);
    Fill();
  }
  if (showWinner) ShowWinner();
}

void WhichView::Fill() {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (const WhichRow& row : rows_) {
    std::wstring result = platform::ToWide(WhichKindText(row.kind));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = result.data();
    const auto inserted = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (inserted < 0) break;
    SetCell(list_, inserted, 1, row.path);
    SetCell(list_, inserted, 2, PathScopeText(row.scope));
    SetCell(list_, inserted, 3, row.variable);
    SetCell(list_, inserted, 4, DecimalText(static_cast<std::int64_t>(row.index + 1)));
    SetCell(list_, inserted, 5, row.elementText);
    ++index;
  }
  FitColumns();
  // New rows are read from the top, where the file that runs is.
  if (index > 0) SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

// Each column as wide as its caption and its widest text, the last one at
// least to the edge of the list.
void WhichView::FitColumns() {
  const int padding = Scale(12, DpiOf(hwnd()));
  const auto width = [this](const wchar_t* text) {
    return static_cast<int>(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
  };
  const int columns = static_cast<int>(std::size(kColumnWidths));
  const int rows = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
  int used = 0;
  for (int column = 0; column < columns; ++column) {
    wchar_t text[512] = {};
    LVCOLUMNW caption{};
    caption.mask = LVCF_TEXT;
    caption.pszText = text;
    caption.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(list_, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&caption));
    int widest = width(text);
    for (int row = 0; row < rows; ++row) {
      LVITEMW cell{};
      cell.iSubItem = column;
      cell.pszText = text;
      cell.cchTextMax = static_cast<int>(std::size(text));
      text[0] = L'\0';
      SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
      widest = std::max(widest, width(text));
    }
    widest += padding;
    if (column == columns - 1) {
      RECT inside{};
      GetClientRect(list_, &inside);
      widest = std::max(widest, static_cast<int>(inside.right) - used);
    }
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), widest);
    used += widest;
  }
}

std::wstring WhichView::LabelText() const {
  const HWND label = GetDlgItem(hwnd(), kLabelId);
  std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(label), 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace zelkora::ui
