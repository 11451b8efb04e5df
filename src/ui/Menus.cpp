#include "ui/Menus.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "i18n/Translate.h"
#include "platform/WideText.h"

namespace zelkora::ui {
namespace {

using C = CommandId;

// A menu line: a command, a separator (nullopt), or a command shown under a
// caption of its own.
struct Item {
  std::optional<CommandId> command;
  const char16_t* caption = nullptr;
};
const Item kSeparator{std::nullopt, nullptr};

// Some menu layouts start the shortcut column right where the longest
// caption ends, so a shortcut of that caption would read as part of it; a
// few blanks after the tab keep the column apart in every menu.
constexpr std::u16string_view kShortcutColumn = u"\t   ";

std::wstring ItemText(CommandId id, const char16_t* captionOverride) {
  const CommandInfo& info = CommandOf(id);
  std::u16string text = _(captionOverride != nullptr ? captionOverride : info.caption);
  if (id == C::FileExit) {
    text += kShortcutColumn;
    text += u"Ctrl+Q";
  } else if (info.shortcut) {
    text += kShortcutColumn;
    text += ShortcutText(*info.shortcut);
  }
  return platform::ToWide(text);
}

void Append(HMENU menu, std::initializer_list<Item> items) {
  for (const Item& item : items) {
    if (!item.command) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(MenuIdOf(*item.command)),
                ItemText(*item.command, item.caption).c_str());
  }
}

HMENU Popup(std::initializer_list<Item> items) {
  HMENU menu = CreatePopupMenu();
  if (menu != nullptr) Append(menu, items);
  return menu;
}

void AppendPopup(HMENU bar, const char16_t* caption, HMENU popup) {
  if (popup != nullptr) AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), platform::ToWide(_(caption)).c_str());
}

HMENU ToolbarsPopup() { return Popup({{C::ViewShowMain}, {C::ViewShowInterface}, {C::ViewShowUser}}); }

HMENU TreeItems() {
  return Popup({{C::EditCopy}, {C::EditPaste}, {C::EditDelete}, kSeparator, {C::EditAddVariable}, {C::EditAddValue},
                {C::EditEditAsText}, {C::EditEditAsPath}, {C::EditEditAsFile}, {C::EditChangeType}, {C::EditCleanup},
                {C::EditMoveUp}, {C::EditMoveDown}, kSeparator, {C::EditOpenFolder}, kSeparator, {C::EditLong2Short},
                {C::EditShort2Long}, {C::EditInline}, kSeparator, {C::EditRefresh}});
}

}  // namespace

std::optional<CommandId> CommandOfMenuId(int menuId) {
  const int index = menuId - kCommandIdBase;
  if (index < 0 || index >= static_cast<int>(kCommandCount)) return std::nullopt;
  return static_cast<CommandId>(index);
}

UniqueMenu BuildMainMenu() {
  UniqueMenu bar(CreateMenu());
  if (!bar) return bar;
  // TRANSLATORS: window: main
  AppendPopup(bar.get(), N_(u"&File"),
              Popup({{C::FileSave}, {C::FileBackup}, {C::FileOptions}, kSeparator, {C::FileRestartAsAdmin},
                     // TRANSLATORS: menu: File
                     kSeparator, {C::FileExit, N_(u"E&xit")}}));
  // TRANSLATORS: window: main
  AppendPopup(bar.get(), N_(u"&Edit"),
              Popup({{C::EditUndo}, {C::EditRedo}, kSeparator, {C::EditCopy}, {C::EditPaste}, {C::EditDelete},
                     kSeparator, {C::EditFind}, {C::EditFindNext}, kSeparator, {C::EditAddVariable},
                     {C::EditAddValue}, {C::EditEditAsText}, {C::EditEditAsPath}, {C::EditEditAsFile},
                     {C::EditChangeType}, {C::EditCleanup}, {C::EditMoveUp}, {C::EditMoveDown}, kSeparator,
                     {C::EditOpenFolder}, kSeparator, {C::EditLong2Short}, {C::EditShort2Long}, {C::EditInline},
                     kSeparator, {C::EditRefresh}}));
  HMENU view = Popup({{C::ViewShowInformation, N_(u"Information")}, {C::ViewShowReadOnly, N_(u"Read-only variables")}});
  if (view != nullptr) AppendPopup(view, N_(u"Toolbars"), ToolbarsPopup());
  // TRANSLATORS: window: main
  AppendPopup(bar.get(), N_(u"&View"), view);
  // TRANSLATORS: window: main
  AppendPopup(bar.get(), N_(u"&Help"), Popup({{C::HelpAbout}, {C::HelpCheckUpdates}, {C::HelpDonate}}));
  return bar;
}

UniqueMenu BuildTreeContextMenu() { return UniqueMenu(TreeItems()); }

UniqueMenu BuildToolbarMenu() { return UniqueMenu(ToolbarsPopup()); }

void UpdateMenuCommand(HMENU menu, CommandId id, bool enabled, bool checked) {
  const UINT item = static_cast<UINT>(MenuIdOf(id));
  EnableMenuItem(menu, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  CheckMenuItem(menu, item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace zelkora::ui
