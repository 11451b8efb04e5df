#include <windows.h>

#include <exception>

#include "ui/MainWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  try {
    zelkora::ui::TfrmMain mainWindow;
    ShowWindow(mainWindow.hwnd(), showCommand);
    return mainWindow.RunMessageLoop();
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), "Zelkora", MB_OK | MB_ICONERROR);
    return 1;
  }
}
