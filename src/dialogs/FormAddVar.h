#pragma once
// "New variable": asks for the name and the type of a variable to add to a
// tree, checking the name against the tree while it is typed.
#include <windows.h>

#include <string>

#include "model/NodeInfo.h"

namespace zelkora {
class TETree;
}

namespace zelkora::ui {

struct TfrmAddVar {
  // `text` and `texttype` go in as the first name and type and come back as
  // the dialog left them (the name without blanks around it), also after
  // Cancel. True only after OK.
  static bool createAndShowModal(HWND owner, const TETree& tree, std::u16string& text, TRegDataType& texttype);
};

}  // namespace zelkora::ui
