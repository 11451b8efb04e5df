#include "dialogs/FormOptions.h"

#include <commctrl.h>

#include <string>

#include "dialogs/FormExclusionVar.h"
#include "kit/ModalDialog.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "settings/Options.h"
#include "kit/Dpi.h"
#include "kit/ImageLists.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

enum ControlId : int {
  kConfirmations = 100,
  kOnDelete,
  kOnExit,
  kMisc,
  kCheckForUpdates,
  kAnimation,
  kExcludeList,
  kGrid,
  kAdd,
  kDelete,
  kEdit,
  kKeepHistory,
};

// Images of the grid's list.
constexpr int kCheckImage = 0;
constexpr int kTagImage = 1;
constexpr int kNameColumn = 0;
constexpr int kNotSplitColumn = 1;
constexpr int kNotCheckColumn = 2;

class OptionsForm final : public ModalDialog {
 public:
  explicit OptionsForm(TOptions& options) : ModalDialog(Text(u"Options"), 556, 354), options_(options) {
    exclusion_.AddAll(options.GetExclusions());
  }

  // Puts the dialog's state into the options; only after OK.
  void Apply() {
    options_.onDeleteConfirmation = onDelete_;
    options_.onExitConfirmation = onExit_;
    options_.checkForUpdates = checkForUpdates_;
    options_.isAnimation = animation_;
    options_.keepHistory = keepHistory_;
    TExclusions& live = options_.GetExclusions();
    live.Clear();
    live.AddAll(exclusion_);
  }

 private:
  HWND OnInit() override {
    AddControl(L"BUTTON", Text(u" Confirmations "), BS_GROUPBOX, 8, 8, 266, 92, kConfirmations);
    // TRANSLATORS: dialog: Options
    HWND first = AddCheckBox(Text(u"On &delete"), 24, 28, kOnDelete, options_.onDeleteConfirmation);
    // TRANSLATORS: dialog: Options
    AddCheckBox(Text(u"On e&xit"), 24, 47, kOnExit, options_.onExitConfirmation);
    AddControl(L"BUTTON", Text(u" Misc "), BS_GROUPBOX, 280, 8, 266, 92, kMisc);
    // TRANSLATORS: dialog: Options
    AddCheckBox(Text(u"Automatically check for new &version"), 296, 28, kCheckForUpdates, options_.checkForUpdates);
    // TRANSLATORS: dialog: Options
    AddCheckBox(Text(u"Expand/collapse a&nimation"), 296, 47, kAnimation, options_.isAnimation);
    // TRANSLATORS: dialog: Options
    AddCheckBox(Text(u"Keep a &history of every save"), 296, 66, kKeepHistory, options_.keepHistory);
    AddControl(L"BUTTON", Text(u" Variables exclude list "), BS_GROUPBOX, 8, 106, 538, 194, kExcludeList);
    grid_ = AddControl(WC_LISTVIEWW, L"",
                       WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA |
                           LVS_SHAREIMAGELISTS,
                       24, 129, 385, 154, kGrid, WS_EX_CLIENTEDGE);
    // TRANSLATORS: dialog: Options
    add_ = AddControl(L"BUTTON", Text(u"&Add..."), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 424, 129, 109, 25, kAdd);
    // TRANSLATORS: dialog: Options
    delete_ = AddControl(L"BUTTON", Text(u"De&lete"), BS_PUSHBUTTON | WS_TABSTOP, 424, 160, 109, 25, kDelete);
    // TRANSLATORS: dialog: Options
    edit_ = AddControl(L"BUTTON", Text(u"&Edit..."), BS_PUSHBUTTON | WS_TABSTOP, 424, 191, 109, 25, kEdit);
    AddControl(L"BUTTON", Text(u"OK"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 199, 314, 75, 25, IDOK);
    AddControl(L"BUTTON", Text(u"Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 280, 314, 75, 25, IDCANCEL);
    SetUpGrid();
    return first;
  }

  // The exclusion list spans the dialog: it widens to end where the frames
  // above it end, its buttons stay at its right edge, and OK and Cancel
  // stay centred.
  void OnGrown(int extra) override {
    const HWND list = GetDlgItem(hwnd(), kExcludeList);
    const int wider = PlaceOf(GetDlgItem(hwnd(), kMisc)).right - PlaceOf(list).right;
    if (wider > 0) {
      ShiftControl(list, 0, wider);
      ShiftControl(grid_, 0, wider);
      const auto nameWidth = static_cast<int>(SendMessageW(grid_, LVM_GETCOLUMNWIDTH, 0, 0));
      SendMessageW(grid_, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(nameWidth + wider, 0));
      for (HWND button : {add_, delete_, edit_}) ShiftControl(button, wider, 0);
    }
    for (int id : {IDOK, IDCANCEL}) ShiftControl(GetDlgItem(hwnd(), id), extra / 2, 0);
  }

  HWND AddCheckBox(const std::wstring& text, int x, int y, int id, bool checked) {
    HWND box = AddControl(L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, 240, 17, id);
    CheckDlgButton(hwnd(), id, checked ? BST_CHECKED : BST_UNCHECKED);
    return box;
  }

  void SetUpGrid() {
    images_ = LoadExclusionGridIcons(IconSize(DpiOf(hwnd())));
    SendMessageW(grid_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_.get()));
    SendMessageW(grid_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    struct Column {
      const char16_t* header;
      int width;
      int format;
    };
    const Column columns[] = {{N_(u"Variable name"), 181, LVCFMT_LEFT},
                              {N_(u"Do not split"), 100, LVCFMT_CENTER},
                              {N_(u"Do not validate"), 100, LVCFMT_CENTER}};
    int index = 0;
    for (const Column& column : columns) {
      std::wstring header = Text(column.header);
      LVCOLUMNW info{};
      info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      info.fmt = column.format;
      info.cx = Scale(column.width);
      info.pszText = header.data();
      SendMessageW(grid_, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&info));
    }
    Refill();
  }

  // The grid shows the copy by index; it holds no data of its own.
  void Refill() {
    SendMessageW(grid_, LVM_SETITEMCOUNT, exclusion_.Count(), LVSICF_NOSCROLL);
    InvalidateRect(grid_, nullptr, TRUE);
    UpdateButtons();
  }

  int FocusedRow() const {
    return static_cast<int>(SendMessageW(grid_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }

  void FocusRow(int row) {
    LVITEMW state{};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(grid_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (row >= 0) {
      state.state = LVIS_FOCUSED | LVIS_SELECTED;
      SendMessageW(grid_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
      SendMessageW(grid_, LVM_ENSUREVISIBLE, row, FALSE);
    }
    UpdateButtons();
  }

  void UpdateButtons() {
    const int row = FocusedRow();
    const bool focused = row >= 0 && static_cast<std::size_t>(row) < exclusion_.Count();
    EnableWindow(edit_, focused ? TRUE : FALSE);
    EnableWindow(delete_, focused ? TRUE : FALSE);
  }

  void OnAdd() {
    // A placeholder without a name and with both flags off: the entry
    // dialog opens with both boxes ticked.
    exclusion_.Add(u"", false, false);
    if (!TfrmExclusionVar::createAndShowModal(hwnd(), exclusion_, u"")) exclusion_.Remove(u"");
    Refill();
  }

  void OnEdit() {
    const int row = FocusedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= exclusion_.Count()) return;
    TfrmExclusionVar::createAndShowModal(hwnd(), exclusion_, exclusion_.GetKey(static_cast<std::size_t>(row)));
    Refill();
  }

  void OnDelete() {
    const int row = FocusedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= exclusion_.Count()) return;
    exclusion_.Remove(exclusion_.GetKey(static_cast<std::size_t>(row)));
    Refill();
    const int count = static_cast<int>(exclusion_.Count());
    FocusRow(row < count ? row : row - 1);
    SetFocus(grid_);
  }

  bool OnCommand(int id, int notification, HWND) override {
    if (notification != BN_CLICKED) return false;
    switch (id) {
      case kOnDelete:
        onDelete_ = IsDlgButtonChecked(hwnd(), kOnDelete) == BST_CHECKED;
        return true;
      case kOnExit:
        onExit_ = IsDlgButtonChecked(hwnd(), kOnExit) == BST_CHECKED;
        return true;
      case kCheckForUpdates:
        checkForUpdates_ = IsDlgButtonChecked(hwnd(), kCheckForUpdates) == BST_CHECKED;
        return true;
      case kAnimation:
        animation_ = IsDlgButtonChecked(hwnd(), kAnimation) == BST_CHECKED;
        return true;
      case kKeepHistory:
        keepHistory_ = IsDlgButtonChecked(hwnd(), kKeepHistory) == BST_CHECKED;
        return true;
      case kAdd:
        OnAdd();
        return true;
      case kEdit:
        if (IsWindowEnabled(edit_)) OnEdit();
        return true;
      case kDelete:
        if (IsWindowEnabled(delete_)) OnDelete();
        return true;
      case IDOK:
      case IDCANCEL:
        EndModal(id);
        return true;
      default:
        return false;
    }
  }

  bool OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) override {
    if (message != WM_NOTIFY) return false;
    const auto& header = *reinterpret_cast<NMHDR*>(lParam);
    if (header.hwndFrom != grid_) return false;
    switch (header.code) {
      case LVN_GETDISPINFOW:
        FillCell(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
        result = 0;
        return true;
      case LVN_ITEMCHANGED:
        UpdateButtons();
        result = 0;
        return true;
      case NM_DBLCLK:
        if (IsWindowEnabled(edit_)) OnEdit();
        result = 0;
        return true;
      case NM_CUSTOMDRAW:
        result = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return true;
      default:
        return false;
    }
  }

  void FillCell(LVITEMW& item) {
    const bool inside = item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < exclusion_.Count();
    if ((item.mask & LVIF_TEXT) != 0 && item.cchTextMax > 0) {
      std::wstring text;
      if (inside && item.iSubItem == kNameColumn) {
        text = platform::ToWide(exclusion_.GetKey(static_cast<std::size_t>(item.iItem)));
      }
      const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
      text.copy(item.pszText, length);
      item.pszText[length] = L'\0';
    }
    if ((item.mask & LVIF_IMAGE) != 0) item.iImage = inside && item.iSubItem == kNameColumn ? kTagImage : -1;
  }

  // The check marks sit in the middle of their cells, drawn after the row.
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYPOSTPAINT;
      case CDDS_ITEMPOSTPAINT:
        DrawCheckMarks(static_cast<int>(draw.nmcd.dwItemSpec), draw.nmcd.hdc);
        return CDRF_DODEFAULT;
      default:
        return CDRF_DODEFAULT;
    }
  }

  void DrawCheckMarks(int row, HDC dc) {
    if (row < 0 || static_cast<std::size_t>(row) >= exclusion_.Count()) return;
    const TExclusion& entry = exclusion_.GetValue(static_cast<std::size_t>(row));
    const int size = IconSize(DpiOf(hwnd()));
    for (const auto& [column, ticked] : {std::pair{kNotSplitColumn, !entry.isSplit()},
                                         std::pair{kNotCheckColumn, !entry.isCheck()}}) {
      if (!ticked) continue;
      RECT cell{};
      cell.top = column;
      cell.left = LVIR_BOUNDS;
      if (!SendMessageW(grid_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) continue;
      const int x = cell.left + (cell.right - cell.left - size) / 2;
      const int y = cell.top + (cell.bottom - cell.top - size) / 2;
      ImageList_Draw(images_.get(), kCheckImage, dc, x, y, ILD_TRANSPARENT);
    }
  }

  TOptions& options_;
  TExclusions exclusion_;
  bool onDelete_ = options_.onDeleteConfirmation;
  bool onExit_ = options_.onExitConfirmation;
  bool checkForUpdates_ = options_.checkForUpdates;
  bool animation_ = options_.isAnimation;
  bool keepHistory_ = options_.keepHistory;
  ImageList images_;
  HWND grid_ = nullptr;
  HWND add_ = nullptr;
  HWND delete_ = nullptr;
  HWND edit_ = nullptr;
};

}  // namespace

bool TfrmOptions::createAndShowModal(HWND owner, TOptions& options) {
  OptionsForm form(options);
  if (form.ShowModal(owner) != IDOK) return false;
  form.Apply();
  options.Save();
  return true;
}

}  // namespace zelkora::ui
