#include "dialogs/WinPrompts.h"

#include "dialogs/MessageBoxes.h"

namespace zelkora::ui {
namespace {

// A box asked for while a dialog of the window is open belongs to that
// dialog: owned by the disabled window, it would hand the activation back
// to nobody, and no control of the dialog would have the keyboard again.
HWND OwnerNow(HWND owner) {
  if (owner == nullptr) return nullptr;
  const HWND popup = GetLastActivePopup(owner);
  return popup != nullptr && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : owner;
}

}  // namespace

ModalResult WinPrompts::ShowMessage(std::u16string_view text, MessageKind kind) {
  return static_cast<ModalResult>(TfrmOK::createAndShowModal(OwnerNow(owner_), text, kind));
}

ModalResult WinPrompts::AskYesNo(std::u16string_view text) {
  return static_cast<ModalResult>(TfrmYesNo::createAndShowModal(OwnerNow(owner_), text));
}

ModalResult WinPrompts::AskYesNoCancel(std::u16string_view text) {
  return static_cast<ModalResult>(TfrmYesNoCancel::createAndShowModal(OwnerNow(owner_), text));
}

}  // namespace zelkora::ui
