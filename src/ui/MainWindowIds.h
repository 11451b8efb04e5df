#pragma once
// The main window's child ids, timers and private messages.
#include <windows.h>

#include "ui/ScopePanels.h"

namespace zelkora::ui {

// The narrowest the window may be made.
constexpr int kMinimumWidth = 380;
constexpr UINT_PTR kVerifyTimer = 1;
constexpr UINT kVerifyPeriodMs = 200;
// What the first screen does not need runs at this timer, which the message
// loop sets once the window has shown and is about to wait for input.
constexpr UINT_PTR kSettleTimer = 2;

// Child ids; the panels' title-bar buttons use their own range.
enum ChildId : int {
  kRebarId = 10,
  kSystemPanelId,
  kUserPanelId,
  kSplitterId,
  kInformationPanelId,
  kInformationId,
  kStatusBarId,
  kSystemTreeId,
  kUserTreeId,
  kLanguageListId,
  kSkinListId,
  kUserListId,
  kWhichPageId,
  kInformationSplitterId,
};
// After the scopes' panels' buttons.
constexpr int kCloseInformation = kScopePanelButtonsEnd;
constexpr int kExitShortcutId = 300;
// The update document has arrived, or could not; wParam is the check's ticket.
constexpr UINT kUpdateCheckDone = WM_APP + 40;
// The setup program of a new version runs: the program ends, its close query
// answered already.
constexpr UINT kEndForUpdate = WM_APP + 41;
// Answers of the file system wait to be shown: validation runs at once
// instead of at the next tick.
constexpr UINT kProbesAnswered = WM_APP + 42;
// The file system has answered the paths of a conversion to short or long names.
constexpr UINT kPathsConverted = WM_APP + 43;

}  // namespace zelkora::ui
