#include "dialogs/FormExclusionVar.h"

#include <optional>

#include "dialogs/ExclusionEntryRules.h"
#include "kit/ModalDialog.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "settings/Exclusions.h"
#include "kit/Dpi.h"
#include "kit/GdiObjects.h"
#include "kit/ImageLists.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

enum ControlId : int { kLabel = 100, kName, kFrame, kNotSplit, kNotCheck, kErrorSign, kError };

class ExclusionVarForm final : public ModalDialog {
 public:
  ExclusionVarForm(TExclusions& exclusions, std::u16string name)
      : ModalDialog(Text(u"Variable"), 313, 202), exclusions_(exclusions), initialName_(std::move(name)) {}

 private:
  HWND OnInit() override {
    // TRANSLATORS: dialog: Variable
    AddControl(L"STATIC", Text(u"&Variable name:"), SS_LEFT, 8, 8, 77, 19, kLabel);
    HWND edit = AddControl(L"EDIT", platform::ToWide(initialName_), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 8, 27,
                           297, 21, kName, WS_EX_CLIENTEDGE);
    AddControl(L"BUTTON", L"", BS_GROUPBOX, 8, 64, 297, 65, kFrame);
    // TRANSLATORS: dialog: Variable
    AddControl(L"BUTTON", Text(u"Do not &split"), BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 16, 72, 273, 17, kNotSplit);
    // TRANSLATORS: dialog: Variable
    AddControl(L"BUTTON", Text(u"Do not v&alidate"), BS_AUTOCHECKBOX | WS_TABSTOP, 16, 96, 273, 17, kNotCheck);
    CheckDlgButton(hwnd(), kNotSplit, exclusions_.isSplit(initialName_) ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(hwnd(), kNotCheck, exclusions_.isCheck(initialName_) ? BST_UNCHECKED : BST_CHECKED);
    errorSign_ = AddControl(L"STATIC", L"", SS_ICON | SS_REALSIZEIMAGE, 8, 132, 16, 16, kErrorSign);
    const int iconSize = IconSize(DpiOf(hwnd()));
    signIcon_.reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"_ICO_ERROR_SIGN", IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR)));
    SendMessageW(errorSign_, STM_SETICON, reinterpret_cast<WPARAM>(signIcon_.get()), 0);
    ShowWindow(errorSign_, SW_HIDE);
    error_ = AddErrorLine(28, 133, 277, 17, kError);
    ok_ = AddControl(L"BUTTON", Text(u"OK"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 149, 165, 75, 25, IDOK);
    AddControl(L"BUTTON", Text(u"Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 230, 165, 75, 25, IDCANCEL);
    EnableWindow(ok_, FALSE);
    // Opening validates nothing: the changes only count from here on.
    listening_ = true;
    return edit;
  }

  bool OnCommand(int id, int notification, HWND) override {
    if (id == kName && notification == EN_CHANGE) {
      if (listening_) Validate();
      return true;
    }
    if ((id == kNotSplit || id == kNotCheck) && notification == BN_CLICKED) {
      if (listening_) Validate();
      return true;
    }
    if (id == IDOK && notification == BN_CLICKED) {
      // Enter reaches here even while OK is disabled.
      if (IsWindowEnabled(ok_) && Problem() == std::nullopt) Accept();
      return true;
    }
    if (id == IDCANCEL && notification == BN_CLICKED) {
      EndModal(IDCANCEL);
      return true;
    }
    return false;
  }

  std::u16string Typed() const { return platform::ToUtf16(WindowText(GetDlgItem(hwnd(), kName))); }
  bool Ticked(int id) const { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }

  std::optional<std::u16string> Problem() const {
    return ExclusionEntryProblem(exclusions_, initialName_, Typed(), Ticked(kNotSplit), Ticked(kNotCheck));
  }

  void Validate() {
    const std::optional<std::u16string> problem = Problem();
    SetWindowTextW(error_, problem ? platform::ToWide(*problem).c_str() : L"");
    ShowWindow(errorSign_, problem ? SW_SHOWNA : SW_HIDE);
    EnableWindow(ok_, problem ? FALSE : TRUE);
  }

  // The entry goes under the trimmed name, the one the rules checked: no
  // other entry holds it, so the Add cannot fail after the Remove.
  void Accept() {
    exclusions_.Remove(initialName_);
    exclusions_.Add(TrimmedName(Typed()), !Ticked(kNotSplit), !Ticked(kNotCheck));
    EndModal(IDOK);
  }

  TExclusions& exclusions_;
  std::u16string initialName_;
  HWND error_ = nullptr;
  HWND errorSign_ = nullptr;
  HWND ok_ = nullptr;
  UniqueIcon signIcon_;
  bool listening_ = false;
};

}  // namespace

bool TfrmExclusionVar::createAndShowModal(HWND owner, TExclusions& exclusions, const std::u16string& name) {
  ExclusionVarForm form(exclusions, name);
  return form.ShowModal(owner) == IDOK;
}

}  // namespace zelkora::ui
