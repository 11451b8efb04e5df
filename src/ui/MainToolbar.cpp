/*
 * Builds the rebar across the top of the main window and fills it with three bands: a button
 * toolbar made from a fixed command list on the first row, then the interface and user rows side
 * by side on the second. Tooltips come from the command table and are kept in tips_, whose strings
 * the buttons point at. Bands are addressed by index, and the Band enum mirrors the insertion
 * order in Create, so FitBand, SetBandVisible and IsBandVisible depend on that order staying
 * fixed.
 */
#include "ui/MainToolbar.h"

#include <optional>

#include "i18n/Accelerator.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "ui/Menus.h"
#include "kit/SkinColours.h"

namespace zelkora::ui {
namespace {

using C = CommandId;
// nullopt marks a separator.
const std::optional<CommandId> kButtons[] = {
    C::FileSave,        std::nullopt,      C::EditUndo,         C::EditRedo,         std::nullopt,
    C::EditCopy,        C::EditPaste,      C::EditDelete,       std::nullopt,        C::EditAddVariable,
    C::EditAddValue,    C::EditEditAsText, C::EditEditAsPath,   C::EditEditAsFile,   C::EditChangeType,
    C::EditMoveUp,      C::EditMoveDown,   std::nullopt,        C::FileOptions,      std::nullopt,
    C::ViewShowInformation, C::ViewShowReadOnly, std::nullopt, C::HelpCheckUpdates, C::HelpAbout,
};

// The hint wins over the caption when it is not empty; the chosen text is translated, stripped of
// its accelerator, and a shortcut, if any, is appended as " (" + its text + ")".
std::wstring TipOf(CommandId id) {
  const CommandInfo& info = CommandOf(id);
  std::u16string tip = _(info.hint[0] != u'\0' ? info.hint : info.caption);
  // Menu accelerators ("&Edit", "編集(&E)") do not belong in a tooltip.
  tip = WithoutAccelerator(tip);
  if (info.shortcut) tip += u" (" + ShortcutText(*info.shortcut) + u")";
  return platform::ToWide(tip);
}

}  // namespace

void MainToolbar::Create(HWND parent, int rebarId, HIMAGELIST images, std::vector<ToolRow::List> interfaceLists,
                         std::vector<ToolRow::List> userLists) {
  rebar_ = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                               RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(rebarId)),
                           GetModuleHandleW(nullptr), nullptr);
  // Without a rebar nothing more is made; toolbar_ stays null, so Retranslate and UpdateCommand do
  // nothing.
  if (rebar_ == nullptr) return;
  // CCS_NORESIZE and CCS_NOPARENTALIGN leave the toolbar's size and position to the rebar band.
  toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER |
                                 CCS_NOPARENTALIGN,
                             0, 0, 0, 0, rebar_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (toolbar_ == nullptr) return;
  // The toolbar needs the structure size before it takes any buttons.
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // With mixed buttons, text on buttons without BTNS_SHOWTEXT is shown only as a tooltip.
  SendMessageW(toolbar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS | TBSTYLE_EX_DRAWDDARROWS);
  SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  // Commands call into the main window, which owns the rebar.
  SendMessageW(toolbar_, TB_SETPARENT, reinterpret_cast<WPARAM>(parent), 0);

  // All tips are built before any pointer is taken, because a push_back during the second loop
  // could reallocate and move the strings the buttons point at; clearing first keeps a repeated
  // Create from mixing old tips in.
  tips_.clear();
  for (const auto& command : kButtons)
    if (command) tips_.push_back(TipOf(*command));
  std::vector<TBBUTTON> buttons;
  std::size_t tip = 0;
  for (const auto& command : kButtons) {
    TBBUTTON button{};
    if (!command) {
      button.fsStyle = BTNS_SEP;
    } else {
      const CommandInfo& info = CommandOf(*command);
      // A negative image means the command has no picture.
      button.iBitmap = info.image >= 0 ? info.image : I_IMAGENONE;
      button.idCommand = MenuIdOf(*command);
      button.fsState = TBSTATE_ENABLED;
      // Auto-check commands become check buttons, whose state UpdateCommand sets.
      button.fsStyle = static_cast<BYTE>(info.autoCheck ? BTNS_CHECK : BTNS_BUTTON);
      // tip advances only on commands, in the same order as the first loop, so each button gets
      // its own tip.
      button.iString = reinterpret_cast<INT_PTR>(tips_[tip++].c_str());
    }
    buttons.push_back(button);
  }
  SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  // The buttons are sized before the maximum size and first item rectangle are read.
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);

  SIZE size{};
  SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  // Narrower than its buttons, the band shows a chevron that offers the rest.
  band.fStyle = RBBS_NOGRIPPER | RBBS_BREAK | RBBS_USECHEVRON;
  band.hwndChild = toolbar_;
  RECT first{};
  SendMessageW(toolbar_, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  // The band can shrink to the first button, with the chevron offering the rest; its full and
  // ideal width are all buttons together.
  band.cxMinChild = first.right;
  band.cyMinChild = size.cy;
  band.cx = size.cx;
  band.cxIdeal = size.cx;
  // Appended at index 0, which is Band::Main.
  SendMessageW(rebar_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));

  interfaceRow_.Create(rebar_, parent, std::move(interfaceLists));
  userRow_.Create(rebar_, parent, std::move(userLists));
  // Only the interface row starts a new line; the user row follows on that same line, at indices 1
  // and 2.
  bool firstOfRow = true;
  for (ToolRow* row : {&interfaceRow_, &userRow_}) {
    const SIZE ideal = row->IdealSize();
    REBARBANDINFOW rowBand{};
    rowBand.cbSize = sizeof(rowBand);
    rowBand.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE | RBBIM_IDEALSIZE;
    rowBand.fStyle = RBBS_NOGRIPPER | (firstOfRow ? RBBS_BREAK : 0);
    rowBand.hwndChild = row->hwnd();
    // A row band never shrinks below its content.
    rowBand.cxMinChild = ideal.cx;
    rowBand.cyMinChild = ideal.cy;
    rowBand.cx = ideal.cx;
    rowBand.cxIdeal = ideal.cx;
    SendMessageW(rebar_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rowBand));
    firstOfRow = false;
  }
}

void MainToolbar::Retranslate(const std::vector<std::wstring>& interfaceLabels) {
  if (toolbar_ == nullptr) return;
  for (const auto& command : kButtons) {
    if (!command) continue;
    std::wstring tip = TipOf(*command);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = tip.data();
    SendMessageW(toolbar_, TB_SETBUTTONINFOW, MenuIdOf(*command), reinterpret_cast<LPARAM>(&info));
  }
  // The labels' widths change with the language, so the interface band is refitted to them.
  interfaceRow_.SetLabels(interfaceLabels);
  FitBand(Band::Interface, interfaceRow_);
}

void MainToolbar::FitBand(Band band, const ToolRow& row) {
  const SIZE ideal = row.IdealSize();
  REBARBANDINFOW info{};
  info.cbSize = sizeof(info);
  // Child and style are left out of the mask, so the band keeps them.
  info.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
  info.cxMinChild = ideal.cx;
  info.cyMinChild = ideal.cy;
  info.cx = ideal.cx;
  info.cxIdeal = ideal.cx;
  SendMessageW(rebar_, RB_SETBANDINFOW, static_cast<WPARAM>(band), reinterpret_cast<LPARAM>(&info));
}

void MainToolbar::ApplySkin() {
  if (rebar_ == nullptr) return;
  // CLR_DEFAULT returns the rebar to the system colour when the skin has none.
  const COLORREF colour = ActiveSkin().colours ? SkinColour(SkinPart::ToolbarBack) : CLR_DEFAULT;
  SendMessageW(rebar_, RB_SETBKCOLOR, 0, static_cast<LPARAM>(colour));
  RedrawWindow(rebar_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int MainToolbar::Height() const {
  if (rebar_ == nullptr) return 0;
  return static_cast<int>(SendMessageW(rebar_, RB_GETBARHEIGHT, 0, 0));
}

void MainToolbar::UpdateCommand(CommandId id, bool enabled, bool checked) {
  if (toolbar_ == nullptr) return;
  const int item = MenuIdOf(id);
  // Commands with no button, such as menu-only ones, get -1 here and are ignored.
  if (SendMessageW(toolbar_, TB_COMMANDTOINDEX, item, 0) < 0) return;
  SendMessageW(toolbar_, TB_ENABLEBUTTON, item, MAKELPARAM(enabled, 0));
  SendMessageW(toolbar_, TB_CHECKBUTTON, item, MAKELPARAM(checked, 0));
}

void MainToolbar::SetBandVisible(Band band, bool visible) {
  if (rebar_ != nullptr) SendMessageW(rebar_, RB_SHOWBAND, static_cast<WPARAM>(band), visible);
}

bool MainToolbar::IsBandVisible(Band band) const {
  if (rebar_ == nullptr) return false;
  REBARBANDINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = RBBIM_STYLE;
  // A band whose information cannot be read counts as hidden.
  if (!SendMessageW(rebar_, RB_GETBANDINFOW, static_cast<WPARAM>(band), reinterpret_cast<LPARAM>(&info))) return false;
  return (info.fStyle & RBBS_HIDDEN) == 0;
}

}  // namespace zelkora::ui
