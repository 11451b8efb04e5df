#include "dialogs/FormAddVar.h"

#include <optional>

#include "kit/ModalDialog.h"
#include "dialogs/NewVariableRules.h"
#include "dialogs/TypedName.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"
#include "kit/Hints.h"
#include "kit/WindowText.h"

namespace zelkora::ui {
namespace {

enum ControlId : int { kName = 100, kError, kString, kExpandString, kGroup, kLabel };

class AddVarForm final : public ModalDialog {
 public:
  AddVarForm(const TETree& tree, std::u16string name, TRegDataType type)
      : ModalDialog(Text(u"New variable"), 313, 174), tree_(tree), name_(std::move(name)), type_(type) {}

  const std::u16string& name() const { return name_; }
  TRegDataType type() const { return type_; }

 private:
  HWND OnInit() override {
    // TRANSLATORS: dialog: New variable
    AddControl(L"STATIC", Text(u"&Variable name:"), SS_LEFT, 8, 8, 77, 19, kLabel);
    HWND edit = AddControl(L"EDIT", platform::ToWide(name_), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 8, 27, 297, 21,
                           kName, WS_EX_CLIENTEDGE);
    error_ = AddErrorLine(18, 48, 287, 13, kError);
    AddControl(L"BUTTON", Text(u" Variable type: "), BS_GROUPBOX, 8, 64, 297, 71, kGroup);
    // TRANSLATORS: dialog: New variable
    HWND plain = AddControl(L"BUTTON", Text(u"&String"), BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 18, 84, 273, 21,
                            kString);
    // TRANSLATORS: dialog: New variable
    HWND expandable = AddControl(L"BUTTON", Text(u"&Expandable string"), BS_AUTORADIOBUTTON, 18, 103, 273, 21,
                                 kExpandString);
    SendMessageW(type_ == TRegDataType::rdExpandString ? expandable : plain, BM_SETCHECK, BST_CHECKED, 0);
    HWND hints = CreateControlHints(hwnd());
    AddControlHint(hints, plain, Text(u"A text string"));
    AddControlHint(hints, expandable,
                   Text(u"An expandable string registry value\r\nis a string that contains unexpanded\r\n"
                        u"references to environment variables\r\n(for example, '%PATH%')"));
    ok_ = AddControl(L"BUTTON", Text(u"OK"), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 149, 141, 75, 25, IDOK);
    AddControl(L"BUTTON", Text(u"Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 230, 141, 75, 25, IDCANCEL);
    EnableWindow(ok_, FALSE);
    return edit;
  }

  bool OnCommand(int id, int notification, HWND control) override {
    if (id == kName && notification == EN_CHANGE) {
      name_ = platform::ToUtf16(WindowText(control));
      Validate();
      return true;
    }
    if (id == IDOK && notification == BN_CLICKED) {
      // Enter reaches here even while OK is disabled.
      if (!IsWindowEnabled(ok_)) return true;
      Close(IDOK);
      return true;
    }
    if (id == IDCANCEL && notification == BN_CLICKED) {
      Close(IDCANCEL);
      return true;
    }
    return false;
  }

  void OnCloseBox() override { Close(IDCANCEL); }

  void Validate() {
    const std::optional<std::u16string> problem = NewVariableNameProblem(name_, tree_);
    SetWindowTextW(error_, problem ? platform::ToWide(*problem).c_str() : L"");
    EnableWindow(ok_, problem ? FALSE : TRUE);
  }

  void Close(INT_PTR result) {
    type_ = IsDlgButtonChecked(hwnd(), kString) == BST_CHECKED ? TRegDataType::rdString : TRegDataType::rdExpandString;
    EndModal(result);
  }

  const TETree& tree_;
  std::u16string name_;
  TRegDataType type_;
  HWND error_ = nullptr;
  HWND ok_ = nullptr;
};

}  // namespace

bool TfrmAddVar::createAndShowModal(HWND owner, const TETree& tree, std::u16string& text, TRegDataType& texttype) {
  AddVarForm form(tree, text, texttype);
  const INT_PTR result = form.ShowModal(owner);
  // What the rules checked is what is added.
  text = TrimmedName(form.name());
  texttype = form.type();
  return result == IDOK;
}

}  // namespace zelkora::ui
