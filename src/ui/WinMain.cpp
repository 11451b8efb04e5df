#include <windows.h>

#include <exception>
#include <optional>

#include "cmdline/CommandLineMode.h"
#include "ui/MainWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // Any parameter makes it the window-less mode, which ends here.
  if (const std::optional<int> exitCode = zelkora::ui::RunCommandLineMode(GetCommandLineW())) return *exitCode;
  try {
    zelkora::ui::TfrmMain mainWindow;
    ShowWindow(mainWindow.hwnd(), showCommand);
    return mainWindow.RunMessageLoop();
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), "Zelkora", MB_OK | MB_ICONERROR);
    return 1;
  }
}
