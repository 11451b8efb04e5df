/*
 * Builds the toolbar's language and skin combo boxes from the language table and the skin names,
 * and applies the choice the user makes in them. SelectStoredLanguage runs first and puts the
 * catalogue and skin named by the options in force. Lists then gives the toolbar its entries and
 * preselected rows, and Attach hooks the lists the toolbar made. A choice arrives through
 * OnChoice, which ignores what is already in force; otherwise it selects the language and calls
 * the retranslate callback, or switches the skin and repaints the toolbar, status bar and trees.
 * The chosen row is never kept here: each method reads it back from the list with CB_GETCURSEL.
 */
#include "ui/InterfaceChooser.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "editor/Skins.h"
#include "i18n/Languages.h"
#include "i18n/Translate.h"
#include "kit/SkinColours.h"
#include "kit/UnexpectedError.h"
#include "kit/WindowText.h"
#include "platform/ResourceCatalogues.h"
#include "platform/WideText.h"
#include "ui/LayoutDirection.h"
#include "ui/ReadOnlyScopes.h"

namespace zelkora::ui {

InterfaceChooser::InterfaceChooser(InterfaceChooserParts parts) : parts_(std::move(parts)) {}

// Made through Text at every call, so after a language switch the labels come out in the new
// catalogue.
std::vector<std::wstring> InterfaceChooser::Labels() {
  // TRANSLATORS: window: main
  std::wstring language = Text(u" &Language: ");
  // TRANSLATORS: window: main
  std::wstring skin = Text(u" &Skin: ");
  return {std::move(language), std::move(skin)};
}

HWND InterfaceChooser::LanguageList() const { return parts_.toolbar.InterfaceList(parts_.languageListId); }
HWND InterfaceChooser::SkinList() const { return parts_.toolbar.InterfaceList(parts_.skinListId); }

// The catalogue of the stored language is in force before any text is made.
// A name that matches no row exactly leaves the interface English.
void InterfaceChooser::SelectStoredLanguage() {
  // With no catalogue source given, one is made and owned by embeddedCatalogues_, and
  // parts_.catalogues points at it from then on; OnLanguageSelected dereferences that pointer, so
  // this method must run before any choice.
  if (parts_.catalogues == nullptr) {
    embeddedCatalogues_ = std::make_unique<platform::ResourceCatalogues>();
    parts_.catalogues = embeddedCatalogues_.get();
  }
  // English is selected first, so a catalogue is in force even when the stored name matches no
  // row.
  SelectLanguage(u"en_US", *parts_.catalogues);
  if (const auto row = FindLanguageRow(parts_.options.language())) {
    SelectLanguage(Languages()[*row].code, *parts_.catalogues);
  }
  // The stored skin is switched to at once; an unknown name keeps "Default".
  SwitchSkin(parts_.options.skin);
}

std::vector<ToolRow::List> InterfaceChooser::Lists() const {
  const std::vector<std::wstring> labels = Labels();
  ToolRow::List languages{parts_.languageListId, labels[0], 120, {}, -1, true};
  for (const Language& language : Languages()) languages.entries.push_back(platform::ToWide(LanguageListText(language)));
  // Only a stored language found in the table moves the selection; otherwise it keeps the value
  // given above.
  if (const auto row = FindLanguageRow(parts_.options.language())) languages.selected = static_cast<int>(*row);

  ToolRow::List skins{parts_.skinListId, labels[1], 100, {}, 0, true};
  const std::vector<std::u16string> names = SkinListNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    skins.entries.push_back(platform::ToWide(names[i]));
    // Compares the palettes the names resolve to rather than the names, so any stored name that
    // FindSkin maps to the same palette selects that row; the loop runs on, so the last matching
    // row wins.
    if (FindSkin(names[i]) == FindSkin(parts_.options.skin)) skins.selected = static_cast<int>(i);
  }
  return {std::move(languages), std::move(skins)};
}

void InterfaceChooser::Attach(ChildRouter& children) {
  for (const int id : {parts_.languageListId, parts_.skinListId}) {
    const HWND list = parts_.toolbar.InterfaceList(id);
    // A list the toolbar did not make is skipped, and its hook slot stays unattached.
    if (list == nullptr) continue;
    // Return in the closed list applies the choice; the list itself only beeps.
    hooks_[id == parts_.languageListId ? 0 : 1].Attach(list, [this, list, id](UINT message, WPARAM wParam, LPARAM,
                                                                               bool& handled) {
      // Only Return in a closed list is taken; in an open list Return reaches the combo box, which
      // closes the list and sends CBN_CLOSEUP, so the choice still arrives once, through the
      // command handler below.
      handled = message == WM_KEYDOWN && wParam == VK_RETURN && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == FALSE;
      if (handled) OnChoice(id);
      return 0;
    });
    children.OnCommand(list, [this, id](WORD code) {
      // Reported as handled without acting, so the router passes it on no further.
      if (code == CBN_SELCHANGE) return true;
      if (code != CBN_CLOSEUP) return false;
      OnChoice(id);
      return true;
    });
  }
}

std::u16string InterfaceChooser::ListText(int id) const {
  const HWND list = parts_.toolbar.InterfaceList(id);
  // CB_GETCURSEL gives a negative row when nothing is selected, which yields empty text.
  const LRESULT row = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (row < 0) return {};
  // An error length (negative) is clamped to zero; the string keeps room for the terminator that
  // CB_GETLBTEXT writes after the text.
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(list, CB_GETLBTEXTLEN, row, 0))), L'\0');
  const LRESULT length = SendMessageW(list, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
  return platform::ToUtf16(text);
}

void InterfaceChooser::OnChoice(int id) {
  if (id == parts_.languageListId) {
    const LRESULT row = SendMessageW(LanguageList(), CB_GETCURSEL, 0, 0);
    // A row beyond the language table is ignored rather than indexed.
    if (row < 0 || static_cast<std::size_t>(row) >= Languages().size()) return;
    // Choosing the language already in force does not retranslate the window.
    if (SameCodeIgnoringCase(Languages()[static_cast<std::size_t>(row)].code, SelectedLanguageCode())) return;
    OnLanguageSelected();
  } else if (id == parts_.skinListId) {
    const SkinPalette* chosen = FindSkin(SkinName());
    // An unknown name, or the skin already active, changes nothing.
    if (chosen == nullptr || chosen->name == ActiveSkin().name) return;
    OnSkinSelected();
  }
}

void InterfaceChooser::OnLanguageSelected() {
  const LRESULT row = SendMessageW(LanguageList(), CB_GETCURSEL, 0, 0);
  if (row < 0 || static_cast<std::size_t>(row) >= Languages().size()) return;
  SelectLanguage(Languages()[static_cast<std::size_t>(row)].code, *parts_.catalogues);
  // The new catalogue is in force before retranslate, so every text is rebuilt in it.
  parts_.retranslate();
}

void InterfaceChooser::OnSkinSelected() {
  SwitchSkin(SkinName());
  ApplySkin();
}

void InterfaceChooser::ApplySkin() {
  parts_.toolbar.ApplySkin();
  // A skin without colours of its own sets CLR_DEFAULT, leaving the status bar in the system
  // colour.
  const COLORREF status = ActiveSkin().colours ? SkinColour(SkinPart::StatusBack) : CLR_DEFAULT;
  SendMessageW(parts_.statusBar.hwnd(), SB_SETBKCOLOR, 0, static_cast<LPARAM>(status));
  for (TreeView* view : {parts_.systemView.get(), parts_.userView.get()}) {
    if (view == nullptr) continue;
    // A tree the editor cannot save keeps kReadOnlyBackground whatever the skin; only its text
    // colour follows the skin.
    const bool readOnly = !parts_.editor->CanSave(view->tree());
    view->SetBackground(readOnly ? kReadOnlyBackground : SkinColour(SkinPart::TreeBack));
    SendMessageW(view->hwnd(), TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(SkinColour(SkinPart::TreeText)));
  }
  // RDW_ALLCHILDREN makes every control repaint in the new colours, not only the frame.
  RedrawWindow(parts_.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A right-to-left language mirrors the window and every control in it.
void InterfaceChooser::ApplyLayoutDirection(HWND part) {
  // With no `part`, the whole main window is turned.
  SetLayoutDirection(part != nullptr ? part : parts_.window, IsRightToLeftLanguage(SelectedLanguageCode()));
}

std::u16string InterfaceChooser::LanguageName() const {
  // The English name, whatever the list shows.
  const LRESULT row = SendMessageW(LanguageList(), CB_GETCURSEL, 0, 0);
  // Empty when no row is selected or the row lies beyond the language table.
  return row >= 0 && static_cast<std::size_t>(row) < Languages().size()
             ? std::u16string(Languages()[static_cast<std::size_t>(row)].name)
             : std::u16string();
}

}  // namespace zelkora::ui
