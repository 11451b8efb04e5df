/*
 * Builds the title bars of the two scope panels and keeps them current. Create gives each panel
 * its caption and buttons. Retranslate sets the same captions and hints again in the active
 * language. OnButton turns a collapse or expand click into the matching call on the editor's tree.
 * The system caption and the restart button depend on the writable flag fixed at construction.
 */
#include "ui/ScopePanels.h"

#include <string>

#include "editor/CommandTable.h"
#include "i18n/Translate.h"
#include "kit/WindowText.h"
#include "ui/Menus.h"

namespace zelkora::ui {
namespace {

// Images 0 and 1 of the same list are the collapse and expand images.
constexpr int kShieldImage = 4;  // in the header list

std::wstring SystemPanelCaption(bool writable) {
  return writable ? Text(u"System Variables") : Text(u"System variables (read-only)");
}

std::wstring CollapseAllHint() { return Text(u"Collapse All (Ctrl+Shift+-)"); }
std::wstring ExpandAllHint() { return Text(u"Expand All (Ctrl+Shift++)"); }

}  // namespace

ScopePanels::ScopePanels(Panel& system, Panel& user, bool writable)
    : system_(system), user_(user), writable_(writable) {}

void ScopePanels::Create(HWND parent, int systemId, int userId, HIMAGELIST headerImages) {
  const std::wstring collapseHint = CollapseAllHint();
  const std::wstring expandHint = ExpandAllHint();
  const bool writable = writable_;
  // The shield button runs the command itself, so it follows the command's rule.
  const int restartButton = MenuIdOf(CommandId::FileRestartAsAdmin);
  system_.Create(parent, systemId, headerImages, 2,
                 SystemPanelCaption(writable),
                 {{kSystemCollapseAll, 0, collapseHint},
                  {kSystemExpandAll, 1, expandHint},
                  {restartButton, kShieldImage, Text(u"Restart as administrator")}},
                 0);
  // The restart button is created on the system panel in both cases, but it shows only when the
  // system scope is read-only.
  system_.ShowButton(restartButton, !writable);
  user_.Create(parent, userId, headerImages, 3, Text(u"User Variables"),
               {{kUserCollapseAll, 0, collapseHint}, {kUserExpandAll, 1, expandHint}}, 0);
}

void ScopePanels::Retranslate() {
  system_.SetCaption(SystemPanelCaption(writable_));
  user_.SetCaption(Text(u"User Variables"));
  // The button ids differ per panel, so each hint goes to its own panel's button.
  for (Panel* panel : {&system_, &user_}) {
    const bool system = panel == &system_;
    panel->SetButtonHint(system ? kSystemCollapseAll : kUserCollapseAll, CollapseAllHint());
    panel->SetButtonHint(system ? kSystemExpandAll : kUserExpandAll, ExpandAllHint());
  }
  // The restart button's hint is refreshed even while it is hidden, so it is right whenever it
  // shows.
  system_.SetButtonHint(MenuIdOf(CommandId::FileRestartAsAdmin), Text(u"Restart as administrator"));
}

bool ScopePanels::OnButton(int id, Editor& editor) {
  switch (id) {
    case kSystemCollapseAll:
      editor.SystemTree().FullCollapse();
      return true;
    case kSystemExpandAll:
      editor.SystemTree().FullExpand();
      return true;
    case kUserCollapseAll:
      editor.UserTree().FullCollapse();
      return true;
    case kUserExpandAll:
      editor.UserTree().FullExpand();
      return true;
    // Any other id, including the restart button's, is left to the caller.
    default:
      return false;
  }
}

}  // namespace zelkora::ui
