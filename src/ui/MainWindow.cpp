#include "ui/MainWindow.h"

#include "platform/Version.h"

namespace zelkora::ui {

namespace {
constexpr int kDesignedClientWidth = 631;
constexpr int kDesignedClientHeight = 570;
constexpr WORD kCommandExit = 100;
}  // namespace

TfrmMain::TfrmMain() {
  CreateTopLevel(L"ZelkoraMainWindow", MainCaption().c_str(), WS_OVERLAPPEDWINDOW, kDesignedClientWidth,
                 kDesignedClientHeight);
  ACCEL exitShortcut{FCONTROL | FVIRTKEY, 'Q', kCommandExit};
  accelerators_.reset(CreateAcceleratorTableW(&exitShortcut, 1));
}

bool TfrmMain::TranslateShortcut(MSG& message) const {
  return accelerators_ && TranslateAcceleratorW(hwnd(), accelerators_.get(), &message) != 0;
}

std::wstring TfrmMain::MainCaption() {
  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  return L"Zelkora " + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) + L" build " +
         std::to_wstring(version.build) + L" x64";
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void TfrmMain::OnCommand(int commandId) {
  if (commandId == kCommandExit) PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void TfrmMain::OnDestroy() { PostQuitMessage(0); }

}  // namespace zelkora::ui
