#pragma once
// The update check as the main window runs it: reported in the status bar,
// the setup program downloaded from the program's server and started with
// administrator rights, the window closed for it.
#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "ui/MainWindowServices.h"
#include "update/UpdateCheck.h"

namespace zelkora::ui {

struct MainUpdateCheckHost {
  HWND window;
  // Posted to `window` when the check is done, its ticket as wParam.
  UINT doneMessage;
  std::function<void(int image, std::u16string_view english)> setStatus;
  // The window's close query, answered before the setup program starts.
  std::function<bool()> closeQuery;
  // The setup program runs: the program ends.
  std::function<void()> terminate;
};

std::unique_ptr<UpdateCheck> MakeMainUpdateCheck(const MainWindowServices& services, MainUpdateCheckHost host);

}  // namespace zelkora::ui
