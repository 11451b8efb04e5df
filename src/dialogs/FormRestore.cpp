#include "dialogs/FormRestore.h"

#include <commdlg.h>

#include <exception>
#include <stdexcept>
#include <vector>

#include "kit/FileDialog.h"
#include "kit/ModalDialog.h"
#include "dialogs/RestoreSummary.h"
#include "model/Restore.h"
#include "platform/AnsiText.h"
#include "platform/FileRead.h"
#include "platform/HistoryFolderWin.h"
#include "platform/ProcessEnvironment.h"
#include "platform/WideText.h"
#include "system/RegScriptReader.h"
#include "system/SaveHistory.h"
#include "editor/Editor.h"
#include "i18n/Translate.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

enum ControlId : int { kListLabel = 100, kList, kSummaryLabel, kSummary, kOpen, kRestore };

// One entry of the list: a file of the history or one the user opened.
struct ScriptItem {
  std::wstring label;
  std::u16string path;
};

std::wstring TwoDigits(int number) { return {static_cast<wchar_t>(L'0' + number / 10 % 10), static_cast<wchar_t>(L'0' + number % 10)}; }

// Whose variables the entry's user key holds; empty when it does not say.
std::u16string HistoryUser(const HistoryEntry& entry, std::u16string_view path) {
  if (!entry.user) return {};
  try {
    const RegScriptContent content = ReadRegScript(platform::ReadWholeFile(path), platform::FromAnsi);
    if (!content.recognised || !content.malformed.empty()) return {};
    return EnvironmentOfScript(content).userName;
  } catch (const std::exception&) {
    // The entry is listed all the same; choosing it tells what is wrong.
    return {};
  }
}

// The entry's time in the user's time zone, its scopes and whose variables
// they are: the file holds what the keys held just before the save made at
// that time.
std::wstring HistoryLabel(const HistoryEntry& entry, std::u16string_view user) {
  SYSTEMTIME utc{};
  utc.wYear = static_cast<WORD>(entry.time.year);
  utc.wMonth = static_cast<WORD>(entry.time.month);
  utc.wDay = static_cast<WORD>(entry.time.day);
  utc.wHour = static_cast<WORD>(entry.time.hour);
  utc.wMinute = static_cast<WORD>(entry.time.minute);
  utc.wSecond = static_cast<WORD>(entry.time.second);
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  const std::wstring time = std::to_wstring(local.wYear) + L'-' + TwoDigits(local.wMonth) + L'-' +
                           TwoDigits(local.wDay) + L' ' + TwoDigits(local.wHour) + L':' + TwoDigits(local.wMinute) +
                           L':' + TwoDigits(local.wSecond);
  const std::u16string scopes = !entry.user            ? _(u"system variables")
                                : user.empty()           ? (entry.system ? _(u"system and user variables") : _(u"user variables"))
                                : entry.system           ? FormatText(_(u"system variables and user variables of %s"), user)
                                                         : FormatText(_(u"user variables of %s"), user);
  return platform::ToWide(FormatText(_(u"Before the save of %s: %s"), {platform::ToUtf16(time), scopes}));
}

std::u16string ErrorText(const std::exception& error) {
  return DecodeUtf8Substituting(error.what());
}

class RestoreForm final : public ModalDialog {
 public:
  RestoreForm(Editor& editor, const std::optional<std::u16string>& historyFolder,
              const std::function<std::optional<std::u16string>()>& chooseScript)
      : ModalDialog(Text(u"Restore"), 640, 452), editor_(editor), chooseScript_(chooseScript) {
    if (!historyFolder) return;
    platform::HistoryFolderWin folder(*historyFolder);
    try {
      for (const HistoryEntry& entry : ListHistory(folder)) {
        const std::u16string path = *historyFolder + u"\\" + entry.fileName;
        items_.push_back({HistoryLabel(entry, HistoryUser(entry, path)), path});
      }
    } catch (const std::exception& error) {
      listError_ = ErrorText(error);
    }
  }

 private:
  HWND OnInit() override {
    // TRANSLATORS: dialog: Restore
    AddControl(L"STATIC", Text(u"&Saved states, newest first:"), SS_LEFT, 8, 8, 624, 17, kListLabel);
    list_ = AddControl(L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 27, 624, 120,
                       kList, WS_EX_CLIENTEDGE);
    // TRANSLATORS: dialog: Restore
    AddControl(L"STATIC", Text(u"&What restoring it changes:"), SS_LEFT, 8, 157, 624, 17, kSummaryLabel);
    // Unwrapped, so that each element of a difference keeps its own line.
    summary_ = AddControl(L"EDIT", L"",
                          WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                              ES_AUTOHSCROLL,
                          8, 176, 624, 229, kSummary, WS_EX_CLIENTEDGE);
    // TRANSLATORS: dialog: Restore
    AddControl(L"BUTTON", Text(u"&Open..."), BS_PUSHBUTTON | WS_TABSTOP, 8, 419, 90, 25, kOpen);
    // TRANSLATORS: dialog: Restore
    restore_ = AddControl(L"BUTTON", Text(u"&Restore"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 476, 419, 75, 25,
                          kRestore);
    AddControl(L"BUTTON", Text(u"Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 557, 419, 75, 25, IDCANCEL);
    for (const ScriptItem& item : items_) SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.label.c_str()));
    Select(items_.empty() ? -1 : 0);
    return list_;
  }

  bool OnCommand(int id, int notification, HWND) override {
    if (id == kList && notification == LBN_SELCHANGE) {
      Select(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
      return true;
    }
    if (notification != BN_CLICKED) return false;
    switch (id) {
      case kOpen:
        OnOpen();
        return true;
      case IDOK:  // Enter
      case kRestore:
        // Enter reaches here even while Restore is disabled.
        if (source_ && IsWindowEnabled(restore_)) {
          editor_.Restore(*source_, editor_.ShownUserName(platform::CurrentUserName));
          EndModal(IDOK);
        }
        return true;
      case IDCANCEL:
        EndModal(IDCANCEL);
        return true;
      default:
        return false;
    }
  }

  void OnOpen() {
    const std::optional<std::u16string> path = chooseScript_ ? chooseScript_() : AskScriptFile();
    if (!path) return;
    const std::size_t slash = path->find_last_of(u"\\/");
    const std::u16string name = slash == std::u16string::npos ? *path : path->substr(slash + 1);
    items_.insert(items_.begin(), ScriptItem{platform::ToWide(name), *path});
    SendMessageW(list_, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(items_.front().label.c_str()));
    Select(0);
    SetFocus(list_);
  }

  std::optional<std::u16string> AskScriptFile() {
    // Each filter part ends with a NUL, the list with another.
    const std::wstring filter = Text(u"Registry Files (*.reg)") + L'\0' + L"*.reg" + L'\0';
    const FileDialogAnswer answer =
        AskFile(hwnd(), FileDialogKind::Open, filter, {}, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (answer.error != 0) {
      ShowSummary(FormatText(_(u"The open dialog failed: error %s"), platform::ToUtf16(std::to_wstring(answer.error))));
    }
    return answer.path;
  }

  void Select(int index) {
    source_.reset();
    EnableWindow(restore_, FALSE);
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
      ShowSummary(!listError_.empty() ? listError_
                                      : _(u"No save has been kept yet. Open... restores from a registry script."));
      return;
    }
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    try {
      const RegScriptContent content =
          ReadRegScript(platform::ReadWholeFile(items_[static_cast<std::size_t>(index)].path), platform::FromAnsi);
      if (!content.recognised) {
        ShowSummary(_(u"This file is not a registry script."));
        return;
      }
      if (!content.malformed.empty()) {
        ShowSummary(FormatText(_(u"This registry script is damaged or cut short and is not restored.\r\n%s"),
                               content.malformed));
        return;
      }
      source_ = EnvironmentOfScript(content);
      const RestorePreview preview = editor_.PreviewRestore(*source_, editor_.ShownUserName(platform::CurrentUserName));
      ShowSummary(RestoreSummary(preview));
      EnableWindow(restore_, preview.ChangesAnything() ? TRUE : FALSE);
    } catch (const std::exception& error) {
      source_.reset();
      ShowSummary(ErrorText(error));
    }
  }

  void ShowSummary(const std::u16string& text) { SetWindowTextW(summary_, platform::ToWide(text).c_str()); }

  Editor& editor_;
  const std::function<std::optional<std::u16string>()>& chooseScript_;
  std::vector<ScriptItem> items_;
  std::u16string listError_;
  std::optional<RestoreSource> source_;
  HWND list_ = nullptr;
  HWND summary_ = nullptr;
  HWND restore_ = nullptr;
};

}  // namespace

bool TfrmRestore::createAndShowModal(HWND owner, Editor& editor, const std::optional<std::u16string>& historyFolder,
                                     const std::function<std::optional<std::u16string>()>& chooseScript) {
  RestoreForm form(editor, historyFolder, chooseScript);
  return form.ShowModal(owner) == IDOK;
}

}  // namespace zelkora::ui
