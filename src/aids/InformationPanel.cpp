/*
 * Builds and runs the information panel: a tab control that fills the panel, with one owner-data
 * report list per tab placed over the tab's page area, or a page handed in through SetPage. Lists
 * are made lazily: Create makes only the selected tab's list through ShowSelectedGrid, and
 * MakeGrids makes the rest. The lists hold no text. Each paint asks for it through
 * LVN_GETDISPINFOW, which is answered from the legend table or from inspector_, and custom draw
 * shades alternate rows. After a rebuild, TInspector calls SetRowCount and Invalidate, and both
 * refit the columns to the widest texts.
 */
#include "aids/InformationPanel.h"

#include <algorithm>

#include "platform/WideText.h"
#include "kit/Dpi.h"
#include "i18n/Translate.h"

namespace zelkora::ui {
namespace {

constexpr int kTabsId = 1;
// Each list's control id is kFirstGridId plus its tab's index, which keeps the ids apart from
// kTabsId.
constexpr int kFirstGridId = 10;
// Background for rows with an odd index; even rows keep the window colour.
constexpr COLORREF kOddRowBackground = RGB(245, 245, 245);
// Widths at 96 DPI, scaled with the panel's DPI; the title and value widths add up to the legend
// width.
constexpr int kTitleWidth = 150;
constexpr int kValueWidth = 475;
constexpr int kLegendWidth = 625;
// The Inspector's first column is a zero-wide stand-in: a report list keeps
// room for an image in its first column, and the titles have none.
constexpr int kTitleColumn = 1;
constexpr int kValueColumn = 2;

// Position of `tab` in kInformationTabs, which is also its index in the tab control and its slot
// in grids_; a tab not in the table falls back to 0.
std::size_t IndexOf(InformationTab tab) {
  for (std::size_t i = 0; i < kInformationTabs.size(); ++i) {
    if (kInformationTabs[i].tab == tab) return i;
  }
  return 0;
}

// `text`'s width in the list's font.
int TextWidth(HWND grid, const std::u16string& text) {
  // LVM_GETSTRINGWIDTHW measures with the list's current font, so the widths follow the font the
  // list draws with.
  const std::wstring wide = platform::ToWide(text);
  return static_cast<int>(SendMessageW(grid, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

// Icon width of the list's small image list, or 0 when it has none or the size can't be read;
// FitColumns adds it wherever a cell may show an image.
int ImageWidth(HWND grid) {
  int width = 0;
  int height = 0;
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(grid, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  if (images == nullptr || !ImageList_GetIconSize(images, &width, &height)) return 0;
  return width;
}

// Skips LVM_SETCOLUMNWIDTH when the width already matches, since FitColumns runs on every layout
// and rebuild.
void SetColumnWidth(HWND grid, int column, int width) {
  if (SendMessageW(grid, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) == width) return;
  SendMessageW(grid, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
}

void AddColumn(HWND grid, int index, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = width;
  SendMessageW(grid, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

}  // namespace

// The panel window comes first because the tab control is its child; if the tab control fails,
// tabs_ stays null and Layout returns early.
void InformationPanel::Create(HWND parent, int id, HIMAGELIST tabImages, HIMAGELIST images, Callbacks callbacks) {
  callbacks_ = std::move(callbacks);
  CreateChild(L"ZelkoraInformation", parent, id, 0);
  tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER, 0, 0, 0,
                          0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabsId)),
                          GetModuleHandleW(nullptr), nullptr);
  if (tabs_ == nullptr) return;
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tabImages));
  // Tabs get only their images here; Retranslate sets the captions, so first captions and a
  // language change take the same path.
  for (const InformationTabInfo& info : kInformationTabs) {
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    item.iImage = info.image;
    SendMessageW(tabs_, TCM_INSERTITEMW, IndexOf(info.tab), reinterpret_cast<LPARAM>(&item));
  }
  images_ = images;
  // One null slot per tab, so that ShowSelectedGrid makes only the selected tab's list.
  grids_.assign(kInformationTabs.size(), nullptr);
  Retranslate();
  ShowSelectedGrid();
}

void InformationPanel::MakeGrids() {
  for (std::size_t i = 0; i < grids_.size(); ++i) MakeGrid(i);
  Layout();
  ShowSelectedGrid();
}

void InformationPanel::MakeGrid(std::size_t index) {
  if (grids_[index] == nullptr) grids_[index] = CreateGrid(kInformationTabs[index].tab);
}

HWND InformationPanel::CreateGrid(InformationTab tab) {
  // Its page comes from outside: SetPage.
  if (tab == InformationTab::Which) return nullptr;
  // For example, the tab at index 2 gets id 12.
  const int id = kFirstGridId + static_cast<int>(IndexOf(tab));
  // Owner data: the list holds no rows of its own, only their number.
  HWND grid = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_CLIPSIBLINGS | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDATA |
                                  LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
                              0, 0, 0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  if (grid == nullptr) return nullptr;
  // Subitem images let the value column show an icon, not only column 0.
  SendMessageW(grid, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_DOUBLEBUFFER);
  // LVS_SHAREIMAGELISTS keeps the list from destroying images_, which the panel does not own.
  SendMessageW(grid, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
  const UINT dpi = DpiOf(hwnd());
  // The Legend has one column with a row count fixed by its table; the Inspector gets the
  // zero-wide column 0 plus the title and value columns.
  if (tab == InformationTab::Legend) {
    AddColumn(grid, 0, Scale(kLegendWidth, dpi));
    SendMessageW(grid, LVM_SETITEMCOUNT, kLegendRows.size(), 0);
  } else {
    AddColumn(grid, 0, 0);
    AddColumn(grid, kTitleColumn, Scale(kTitleWidth, dpi));
    AddColumn(grid, kValueColumn, Scale(kValueWidth, dpi));
    // Ten empty rows until the first rebuild.
    SendMessageW(grid, LVM_SETITEMCOUNT, 10, 0);
  }
  // Puts the list at the top of the z-order, above the tab control, which covers the whole panel.
  SetWindowPos(grid, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return grid;
}

InformationTab InformationPanel::SelectedTab() const {
  // TCM_GETCURSEL gives -1 when no tab is selected; that is clamped to 0, and an index past the
  // table is clamped to the last entry.
  const auto selected = static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
  return kInformationTabs[std::min(selected, kInformationTabs.size() - 1)].tab;
}

void InformationPanel::SelectTab(InformationTab tab) {
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page is switched here and tabChanged is not
  // called.
  SendMessageW(tabs_, TCM_SETCURSEL, IndexOf(tab), 0);
  ShowSelectedGrid();
}

HWND InformationPanel::Grid(InformationTab tab) const {
  const std::size_t index = IndexOf(tab);
  return index < grids_.size() ? grids_[index] : nullptr;
}

void InformationPanel::SetPage(InformationTab tab, HWND page) {
  const std::size_t index = IndexOf(tab);
  if (index >= grids_.size()) return;
  // The page replaces whatever the slot held; Layout and ShowSelectedGrid from then on handle the
  // page instead.
  grids_[index] = page;
  SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Layout();
  ShowSelectedGrid();
}

void InformationPanel::Retranslate() {
  for (const InformationTabInfo& info : kInformationTabs) {
    // `caption` outlives the TCM_SETITEMW call that reads pszText from it.
    std::wstring caption = platform::ToWide(_(info.caption));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabs_, TCM_SETITEMW, IndexOf(info.tab), reinterpret_cast<LPARAM>(&item));
  }
  // The Legend translates its texts in OnGetDispInfo at paint time, so a repaint is enough to show
  // a new language.
  if (HWND legend = Grid(InformationTab::Legend)) InvalidateRect(legend, nullptr, TRUE);
  Layout();
}

void InformationPanel::SetRowCount(std::int32_t rows) {
  // Keeps the scroll position: the rows are rewritten in place.
  SendMessageW(Grid(InformationTab::Inspector), LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
               LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  FitColumns();
}

void InformationPanel::Invalidate() {
  // Refits first, because cell texts may have changed width, then repaints every row, which asks
  // for the texts again.
  FitColumns();
  InvalidateRect(Grid(InformationTab::Inspector), nullptr, TRUE);
}

void InformationPanel::Layout() {
  if (tabs_ == nullptr) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The tab control takes the whole client area; TCM_ADJUSTRECT with FALSE shrinks `page` to the
  // display area under the tabs.
  MoveWindow(tabs_, 0, 0, client.right, client.bottom, TRUE);
  RECT page = client;
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  const UINT dpi = DpiOf(hwnd());
  for (std::size_t i = 0; i < grids_.size(); ++i) {
    HWND grid = grids_[i];
    if (grid == nullptr) continue;
    // Every list or page gets the same rectangle, with width and height clamped at 0 on a very
    // small panel.
    MoveWindow(grid, page.left, page.top, std::max(0L, page.right - page.left), std::max(0L, page.bottom - page.top),
               TRUE);
  }
  FitColumns();
}

// A column wider than the list scrolls, and no text ends in an ellipsis; a
// list whose texts fit shows no scroll bar.
void InformationPanel::FitColumns() {
  const UINT dpi = DpiOf(hwnd());
  // The list's own margins around a text.
  const int padding = Scale(12, dpi);
  // The Legend's single column gets its widest translated text plus icon and padding, but never
  // less than the client width. With a client width of 300, a text of 200, an icon of 16 and
  // padding of 12, it gets 300. With a text of 400 it gets 428 and scrolls.
  if (HWND legend = Grid(InformationTab::Legend)) {
    int widest = 0;
    for (const LegendRow& row : kLegendRows) widest = std::max(widest, TextWidth(legend, _(row.text)));
    RECT inside{};
    GetClientRect(legend, &inside);
    SetColumnWidth(legend, 0, std::max(static_cast<int>(inside.right), widest + ImageWidth(legend) + padding));
  }
  if (HWND grid = Grid(InformationTab::Inspector)) {
    // The title column starts at the default width and only grows.
    int titles = Scale(kTitleWidth, dpi);
    int values = 0;
    for (std::int32_t row = 0; row < inspector_.RowCount(); ++row) {
      titles = std::max(titles, TextWidth(grid, inspector_.Cells(row, 0)) + padding);
      values = std::max(values, TextWidth(grid, inspector_.Cells(row, 1)) + ImageWidth(grid) + padding);
    }
    RECT inside{};
    GetClientRect(grid, &inside);
    SetColumnWidth(grid, kTitleColumn, titles);
    // The value column takes at least the client width left after the titles: with a client width
    // of 600 and titles of 150, it is at least 450.
    SetColumnWidth(grid, kValueColumn, std::max(values, static_cast<int>(inside.right) - titles));
  }
}

void InformationPanel::ShowSelectedGrid() {
  const InformationTab selected = SelectedTab();
  const std::size_t index = IndexOf(selected);
  // The selected tab's list is made on demand, and Layout runs only when one was made, so that the
  // new list gets its size.
  if (index < grids_.size() && grids_[index] == nullptr) {
    MakeGrid(index);
    if (grids_[index] != nullptr) Layout();
  }
  for (std::size_t i = 0; i < grids_.size(); ++i) {
    // SW_SHOWNA shows the page without activating it.
    if (grids_[i] != nullptr) ShowWindow(grids_[i], kInformationTabs[i].tab == selected ? SW_SHOWNA : SW_HIDE);
  }
}

LRESULT InformationPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_NOTIFY:
      // Notifications from the tab control and from the lists arrive here, at their parent.
      return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

LRESULT InformationPanel::OnNotify(NMHDR& header) {
  if (header.hwndFrom == tabs_) {
    if (header.code == TCN_SELCHANGE) {
      ShowSelectedGrid();
      if (callbacks_.tabChanged) callbacks_.tabChanged();
    }
    return 0;
  }
  // Any other sender is looked up in grids_ to learn which tab's list is asking; a window not
  // found there is ignored.
  const auto found = std::find(grids_.begin(), grids_.end(), header.hwndFrom);
  if (found == grids_.end()) return 0;
  const InformationTab tab = kInformationTabs[static_cast<std::size_t>(found - grids_.begin())].tab;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      OnGetDispInfo(tab, reinterpret_cast<NMLVDISPINFOW&>(header));
      return 0;
    case NM_CUSTOMDRAW:
      return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    default:
      return 0;
  }
}

// textBuffer_ is a member because the list reads pszText after this returns; each request
// overwrites it.
void InformationPanel::OnGetDispInfo(InformationTab tab, NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  const int row = item.iItem;
  if (tab == InformationTab::Legend) {
    // Rows outside the legend table are left unanswered.
    if (row < 0 || static_cast<std::size_t>(row) >= kLegendRows.size()) return;
    // Translated as it is shown, so a new language shows at the next paint.
    if ((item.mask & LVIF_TEXT) != 0) {
      textBuffer_ = platform::ToWide(_(kLegendRows[static_cast<std::size_t>(row)].text));
      item.pszText = textBuffer_.data();
    }
    if ((item.mask & LVIF_IMAGE) != 0) item.iImage = kLegendRows[static_cast<std::size_t>(row)].image;
    return;
  }
  if ((item.mask & LVIF_TEXT) != 0) {
    // Column 0 is zero-wide and gets an empty text; the title column reads Cells column 0 and the
    // value column reads Cells column 1.
    const int column = item.iSubItem == kTitleColumn ? 0 : item.iSubItem == kValueColumn ? 1 : -1;
    textBuffer_ = column < 0 ? std::wstring() : platform::ToWide(inspector_.Cells(row, column));
    item.pszText = textBuffer_.data();
  }
  if ((item.mask & LVIF_IMAGE) != 0) {
    // An image shows only in the value column, and only while hasFocusedNode is set and returns
    // true.
    const bool showImage =
        item.iSubItem == kValueColumn && callbacks_.hasFocusedNode && callbacks_.hasFocusedNode();
    const std::int32_t image = showImage ? inspector_.Image(row) : InformationImage::None;
    // Any negative index becomes I_IMAGENONE, so the cell draws no image.
    item.iImage = image >= 0 ? image : I_IMAGENONE;
  }
}

LRESULT InformationPanel::OnCustomDraw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Asks for the per-row stage, where the colours are set.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // No selection and no focus rectangle, ever; every second row shaded.
      draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
      // dwItemSpec is the row index, so rows 1, 3, 5 and so on are shaded; CDRF_NEWFONT makes the
      // list use the colours set here.
      draw.clrTextBk = (draw.nmcd.dwItemSpec % 2) == 1 ? kOddRowBackground : GetSysColor(COLOR_WINDOW);
      return CDRF_NEWFONT;
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace zelkora::ui
