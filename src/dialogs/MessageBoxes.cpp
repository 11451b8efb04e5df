#include "dialogs/MessageBoxes.h"

#include <vector>

#include "kit/ModalDialog.h"
#include "i18n/Translate.h"
#include "platform/WideText.h"

namespace zelkora::ui {
namespace {

struct ButtonSpec {
  const char16_t* caption;
  int result;
  int x;
};

struct BoxSpec {
  std::u16string title;
  const wchar_t* icon;
  std::vector<ButtonSpec> buttons;
  int escapeResult;
  int defaultResult;  // 0: no default button
  int focusResult;
};

// TRANSLATORS: dialog: message box
constexpr const char16_t* kYesCaption = N_(u"&Yes");
// TRANSLATORS: dialog: message box
constexpr const char16_t* kNoCaption = N_(u"&No");
constexpr const char16_t* kCancelCaption = N_(u"Cancel");

constexpr int kFrameId = 99;
constexpr int kIconId = 100;
constexpr int kTextId = 101;

class MessageBoxForm final : public ModalDialog {
 public:
  MessageBoxForm(BoxSpec spec, std::u16string_view text)
      : ModalDialog(platform::ToWide(_(spec.title)), 340, 130), spec_(std::move(spec)), text_(text) {}

 private:
  HWND OnInit() override {
    AddControl(L"BUTTON", L"", BS_GROUPBOX, 8, 8, 324, 83, kFrameId);
    icon_ = LoadIconW(nullptr, spec_.icon);
    HWND image = AddControl(L"STATIC", L"", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 11, 11, 46, 69, kIconId);
    SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    SetWindowPos(image, nullptr, Scale(11), Scale(11), Scale(46), Scale(69), SWP_NOZORDER | SWP_NOACTIVATE);
    AddControl(L"STATIC", platform::ToWide(text_), SS_CENTER | SS_NOPREFIX | SS_EDITCONTROL, 63, 11, 258, 69,
               kTextId);
    HWND focus = nullptr;
    for (const ButtonSpec& button : spec_.buttons) {
      const DWORD style = WS_TABSTOP | (button.result == spec_.defaultResult ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      HWND control = AddControl(L"BUTTON", platform::ToWide(_(button.caption)), style, button.x, 97, 75, 25,
                                button.result);
      if (button.result == spec_.focusResult) focus = control;
    }
    if (spec_.defaultResult != 0) SendMessageW(hwnd(), DM_SETDEFID, static_cast<WPARAM>(spec_.defaultResult), 0);
    return focus;
  }

  bool OnCommand(int id, int notification, HWND) override {
    if (notification != BN_CLICKED) return false;
    if (id == IDCANCEL) {
      // Escape, as the dialog manager reports it.
      EndModal(spec_.escapeResult);
      return true;
    }
    for (const ButtonSpec& button : spec_.buttons) {
      if (button.result == id) {
        EndModal(id);
        return true;
      }
    }
    return true;  // Enter without a default button does nothing
  }

  void OnCloseBox() override { EndModal(static_cast<int>(ModalResult::Cancel)); }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR&) override {
    // The question boxes put the focus back on "Yes" whenever they are activated.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && spec_.defaultResult == 0) {
      if (HWND yes = GetDlgItem(hwnd(), spec_.focusResult)) PostMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(yes), TRUE);
    }
    return false;
  }

  BoxSpec spec_;
  std::u16string text_;
  HICON icon_ = nullptr;  // a shared stock icon: not destroyed
};

constexpr int kOk = static_cast<int>(ModalResult::OK);
constexpr int kCancel = static_cast<int>(ModalResult::Cancel);
constexpr int kYes = static_cast<int>(ModalResult::Yes);
constexpr int kNo = static_cast<int>(ModalResult::No);

int Show(HWND owner, BoxSpec spec, std::u16string_view text) {
  MessageBoxForm form(std::move(spec), text);
  const INT_PTR result = form.ShowModal(owner);
  return result <= 0 ? kCancel : static_cast<int>(result);
}

}  // namespace

int TfrmOK::createAndShowModal(HWND owner, std::u16string_view text, MessageKind dlgType) {
  struct KindLook {
    const wchar_t* icon;
    const char16_t* title;
  };
  static const KindLook kLooks[] = {{IDI_WARNING, N_(u"Warning")},
                                    {IDI_ERROR, N_(u"Error")},
                                    {IDI_INFORMATION, N_(u"Information")},
                                    {IDI_QUESTION, N_(u"Confirm")}};
  const auto index = static_cast<std::size_t>(dlgType);
  const KindLook& look = index < std::size(kLooks) ? kLooks[index] : kLooks[1];
  return Show(owner, {look.title, look.icon, {{N_(u"OK"), kOk, 257}}, kOk, kOk, kOk}, text);
}

int TfrmYesNo::createAndShowModal(HWND owner, std::u16string_view text) {
  return Show(owner, {N_(u"Confirm"), IDI_QUESTION, {{kYesCaption, kYes, 176}, {kNoCaption, kNo, 257}}, kNo, 0, kYes},
              text);
}

int TfrmYesNoCancel::createAndShowModal(HWND owner, std::u16string_view text) {
  return Show(owner,
              {N_(u"Warning"),
               IDI_WARNING,
               {{kYesCaption, kYes, 96}, {kNoCaption, kNo, 177}, {kCancelCaption, kCancel, 258}},
               kCancel,
               0,
               kYes},
              text);
}

}  // namespace zelkora::ui
