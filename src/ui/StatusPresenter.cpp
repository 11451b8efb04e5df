/*
 * Fills the four status bar fields from the editor, the options and the write access. Update
 * rebuilds them from the current state. ShowSaveStatus overwrites the first field during a save,
 * until the next Update. SetUpdateStatus keeps the update check's English message, so that each
 * Update translates it into the current language.
 */
#include "ui/StatusPresenter.h"

#include "i18n/Translate.h"
#include "kit/WindowText.h"
#include "platform/WideText.h"

namespace zelkora::ui {
namespace {

// Status bar fields and images.
constexpr int kModifiedField = 0;
constexpr int kModeField = 1;
constexpr int kAccessField = 2;
constexpr int kNoticeField = 3;
constexpr int kModifiedImage = 0;
constexpr int kCdModeImage = 1;
constexpr int kUsbModeImage = 2;
constexpr int kNoWriteAccessImage = 4;
constexpr int kNoticeImage = 7;  // the warning sign

}  // namespace

StatusPresenter::StatusPresenter(StatusBar& bar, const TOptions& options, bool hasWriteAccess)
    : bar_(bar), options_(options), hasWriteAccess_(hasWriteAccess) {}

void StatusPresenter::ShowSaveStatus(int image, std::u16string_view text) {
  bar_.SetField(kModifiedField, image, platform::ToWide(text));
  // Paints now rather than when messages are next handled, so progress shows while a save runs.
  UpdateWindow(bar_.hwnd());
}

void StatusPresenter::SetUpdateStatus(int image, std::u16string_view english, const Editor* editor) {
  updateImage_ = image;
  updateStatus_ = english;
  // Without an editor the status is only stored; it shows at the next Update that has one.
  Update(editor);
  UpdateWindow(bar_.hwnd());
}

void StatusPresenter::Update(const Editor* editor) {
  if (editor == nullptr) return;
  const bool modified = editor->IsModified();
  bar_.SetField(kModifiedField, modified ? kModifiedImage : -1, modified ? Text(u"Modified") : std::wstring());
  // The mode field is written only in CD or USB mode; when both hold, the USB text is the one that
  // stays.
  if (options_.isCD()) bar_.SetField(kModeField, kCdModeImage, Text(u"CD mode - options will not be saved"));
  if (options_.isUSB()) bar_.SetField(kModeField, kUsbModeImage, Text(u"USB (portable) mode"));
  if (!hasWriteAccess_) {
    bar_.SetField(kAccessField, kNoWriteAccessImage, Text(u"You have no write access to the system variables"));
  }
  // The editor's notice comes first; the update check's message stands there
  // otherwise.
  const std::u16string notice = editor->Notice();
  if (!notice.empty()) {
    bar_.SetField(kNoticeField, kNoticeImage, platform::ToWide(notice));
  } else {
    // An empty update message clears the text, while the field still takes updateImage_.
    bar_.SetField(kNoticeField, updateImage_, updateStatus_.empty() ? std::wstring() : Text(updateStatus_.c_str()));
  }
}

}  // namespace zelkora::ui
