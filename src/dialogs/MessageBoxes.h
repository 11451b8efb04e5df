#pragma once
// The program's own message boxes: one layout, three sets of buttons. Each
// call builds a fresh dialog, shows it modally and returns the modal result
// of the button that closed it (1 OK, 2 Cancel, 6 Yes, 7 No); the close box
// always answers 2.
#include <windows.h>

#include <string_view>

#include "base/Prompts.h"

namespace zelkora::ui {

struct TfrmOK {
  static int createAndShowModal(HWND owner, std::u16string_view text, MessageKind dlgType);
};

struct TfrmYesNo {
  static int createAndShowModal(HWND owner, std::u16string_view text);
};

struct TfrmYesNoCancel {
  static int createAndShowModal(HWND owner, std::u16string_view text);
};

}  // namespace zelkora::ui
