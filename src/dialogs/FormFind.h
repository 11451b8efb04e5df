#pragma once
// "Find": asks for the text to search the active tree for.
#include <windows.h>

#include <string>

namespace zelkora::ui {

struct TfrmFind {
  // Shows `text` ready to be changed; on OK `text` takes the field's text
  // and the result is true. Cancel leaves `text` as it was.
  static bool createAndShowModal(HWND owner, std::u16string& text);
};

}  // namespace zelkora::ui
