/*
 * Lays out every menu as a static list of lines, built once on the first call to MenuLines and
 * kept for the program's life, so the references it returns never dangle. Most command lines carry
 * no caption and take theirs from the command table through MenuLineCaption; a few carry their own
 * English text, marked with N_ for translation. Submenu lines hold only a MenuId, which a caller
 * passes back to MenuLines to get that submenu's lines.
 */
#include "editor/MenuLayout.h"

#include "i18n/Translate.h"

namespace zelkora {
namespace {

using C = CommandId;

// A null caption here is what makes MenuLineCaption fall back to the command table's caption for
// the command.
MenuLine Command(CommandId id, const char16_t* caption = nullptr) {
  return {MenuLine::Kind::Command, id, caption, {}};
}
// The command field stays value-initialised; only the submenu id and the caption matter for this
// kind.
MenuLine Submenu(MenuId menu, const char16_t* caption) { return {MenuLine::Kind::Submenu, {}, caption, menu}; }
// A default MenuLine is already a separator, with no caption and zeroed ids.
const MenuLine kSeparator{};

}  // namespace

const std::vector<MenuLine>& MenuLines(MenuId menu) {
  // TRANSLATORS: window: main
  static const std::vector<MenuLine> bar{Submenu(MenuId::File, N_(u"&File")),
                                         // TRANSLATORS: window: main
                                         Submenu(MenuId::Edit, N_(u"&Edit")),
                                         // TRANSLATORS: window: main
                                         Submenu(MenuId::View, N_(u"&View")),
                                         // TRANSLATORS: window: main
                                         Submenu(MenuId::Help, N_(u"&Help"))};
  // Only Exit overrides the command table's caption; the other lines here show their table
  // captions.
  static const std::vector<MenuLine> file{Command(C::FileSave),
                                          Command(C::FileBackup),
                                          Command(C::FileRestore),
                                          Command(C::FileOptions),
                                          kSeparator,
                                          Command(C::FileRestartAsAdmin),
                                          kSeparator,
                                          // TRANSLATORS: menu: File
                                          Command(C::FileExit, N_(u"E&xit"))};
  static const std::vector<MenuLine> edit{
      Command(C::EditUndo),      Command(C::EditRedo),       kSeparator,
      Command(C::EditCopy),      Command(C::EditPaste),      Command(C::EditDelete),
      kSeparator,                Command(C::EditFind),       Command(C::EditFindNext),
      kSeparator,                Command(C::EditAddVariable), Command(C::EditAddValue),
      Command(C::EditEditAsText), Command(C::EditEditAsPath), Command(C::EditEditAsFile),
      Command(C::EditChangeType), Command(C::EditCleanup),    Command(C::EditMoveUp),
      Command(C::EditMoveDown),  kSeparator,                 Command(C::EditOpenFolder),
      kSeparator,                Command(C::EditLong2Short), Command(C::EditShort2Long),
      Command(C::EditInline),    kSeparator,                 Command(C::EditRefresh)};
  // TRANSLATORS: menu: View
  static const std::vector<MenuLine> view{Command(C::ViewShowInformation, N_(u"&Information")),
                                          // TRANSLATORS: menu: View
                                          Command(C::ViewShowReadOnly, N_(u"&Read-only variables")),
                                          // TRANSLATORS: menu: View
                                          Submenu(MenuId::Toolbars, N_(u"&Toolbars"))};
  static const std::vector<MenuLine> toolbars{Command(C::ViewShowMain), Command(C::ViewShowInterface),
                                              Command(C::ViewShowUser)};
  static const std::vector<MenuLine> help{Command(C::HelpAbout), Command(C::HelpCheckUpdates),
                                          Command(C::HelpDonate)};
  // Holds the Edit menu's lines minus the Undo/Redo and Find groups, with the same separators
  // between the remaining groups.
  static const std::vector<MenuLine> treeContext{
      Command(C::EditCopy),       Command(C::EditPaste),      Command(C::EditDelete),     kSeparator,
      Command(C::EditAddVariable), Command(C::EditAddValue),  Command(C::EditEditAsText), Command(C::EditEditAsPath),
      Command(C::EditEditAsFile), Command(C::EditChangeType), Command(C::EditCleanup),    Command(C::EditMoveUp),
      Command(C::EditMoveDown),   kSeparator,                 Command(C::EditOpenFolder), kSeparator,
      Command(C::EditLong2Short), Command(C::EditShort2Long), Command(C::EditInline),     kSeparator,
      Command(C::EditRefresh)};
  // Each of the seven MenuId values has its case; a value outside the enum falls through to the
  // menu bar below.
  switch (menu) {
    case MenuId::Bar: return bar;
    case MenuId::File: return file;
    case MenuId::Edit: return edit;
    case MenuId::View: return view;
    case MenuId::Toolbars: return toolbars;
    case MenuId::Help: return help;
    case MenuId::TreeContext: return treeContext;
  }
  return bar;
}

// A line's own caption wins whatever its kind, so a separator yields null; only a command line
// without one asks the command table. For example, Exit gives "E&xit" while Save gives its table
// caption.
const char16_t* MenuLineCaption(const MenuLine& line) {
  if (line.caption != nullptr || line.kind != MenuLine::Kind::Command) return line.caption;
  return CommandOf(line.command).caption;
}

}  // namespace zelkora
