#include "dialogs/WinPrompts.h"

#include "dialogs/MessageBoxes.h"

namespace zelkora::ui {

ModalResult WinPrompts::ShowMessage(std::u16string_view text, MessageKind kind) {
  return static_cast<ModalResult>(TfrmOK::createAndShowModal(owner_, text, kind));
}

ModalResult WinPrompts::AskYesNo(std::u16string_view text) {
  return static_cast<ModalResult>(TfrmYesNo::createAndShowModal(owner_, text));
}

ModalResult WinPrompts::AskYesNoCancel(std::u16string_view text) {
  return static_cast<ModalResult>(TfrmYesNoCancel::createAndShowModal(owner_, text));
}

}  // namespace zelkora::ui
