#include "dialogs/FormFind.h"

#include "kit/ModalDialog.h"
#include "platform/WideText.h"
#include "i18n/Translate.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

enum ControlId : int { kLabel = 100, kText };

class FindForm final : public ModalDialog {
 public:
  explicit FindForm(std::u16string text) : ModalDialog(Text(u"Find"), 310, 102), text_(std::move(text)) {}

  const std::u16string& text() const { return text_; }

 private:
  HWND OnInit() override {
    // TRANSLATORS: dialog: Find
    AddControl(L"STATIC", Text(u"&Find text:"), SS_LEFT, 8, 11, 294, 16, kLabel);
    HWND edit = AddControl(L"EDIT", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 8, 27, 294, 21, kText,
                           WS_EX_CLIENTEDGE);
    ok_ = AddControl(L"BUTTON", Text(u"OK"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 146, 69, 75, 25, IDOK);
    AddControl(L"BUTTON", Text(u"Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 227, 69, 75, 25, IDCANCEL);
    SetWindowTextW(edit, platform::ToWide(text_).c_str());
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The change rule runs once now: a previous search enables OK at once.
    TextChanged(edit);
    return edit;
  }

  bool OnCommand(int id, int notification, HWND control) override {
    if (id == kText && notification == EN_CHANGE) {
      TextChanged(control);
      return true;
    }
    if (id == IDOK && notification == BN_CLICKED) {
      // Enter reaches here even while OK is disabled.
      if (!IsWindowEnabled(ok_)) return true;
      text_ = field_;
      EndModal(IDOK);
      return true;
    }
    if (id == IDCANCEL && notification == BN_CLICKED) {
      EndModal(IDCANCEL);
      return true;
    }
    return false;
  }

  void TextChanged(HWND edit) {
    field_ = platform::ToUtf16(WindowText(edit));
    // No trimming: a blank is something to search for.
    EnableWindow(ok_, field_.empty() ? FALSE : TRUE);
  }

  std::u16string text_;
  std::u16string field_;
  HWND ok_ = nullptr;
};

}  // namespace

bool TfrmFind::createAndShowModal(HWND owner, std::u16string& text) {
  FindForm form(text);
  if (form.ShowModal(owner) != IDOK) return false;
  text = form.text();
  return true;
}

}  // namespace zelkora::ui
