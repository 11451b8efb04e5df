/*
 * Builds the real system's services on the stack, hands them to the main window and runs it until
 * it closes. The window is declared after every service, so it is destroyed first and all it works
 * with outlives it. The prompts get the window as their owner only once it exists, before it is
 * shown.
 */
#include "ui/Program.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "dialogs/WinPrompts.h"
#include "platform/Broadcast.h"
#include "platform/Elevation.h"
#include "platform/FileSystemWin.h"
#include "platform/FolderWatchesWin.h"
#include "platform/HiveWin.h"
#include "platform/ProcessEnvironment.h"
#include "platform/ProgramFile.h"
#include "platform/RegistryWin.h"
#include "platform/Security.h"
#include "platform/UpdatePolicy.h"
#include "platform/WideText.h"
#include "platform/OptionsWin.h"
#include "system/WriteAccess.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {

int RunEditor(int showCommand) {
  platform::WinRegistry registry;
  // Lives until the process ends: a probe stuck on an unreachable drive is
  // not waited for when the window closes.
  platform::WinFileSystem& fileSystem = platform::SharedFileSystem();
  WinPrompts prompts;
  // Asks the registry whether writes are allowed; the answer is read once, when the services are
  // built, and fixed for the window's lifetime.
  WriteAccessCheck writeAccess(registry);
  platform::WinAccounts accounts;
  platform::WinHiveLoader hives;
  MainWindowServices services{registry, fileSystem, prompts, platform::ReadProcessVariable,
                              [] { platform::BroadcastEnvironmentChange(std::chrono::milliseconds(2000)); },
                              writeAccess.HasWriteAccess(), platform::ProgramIniPath(), &accounts, &hives};
  // The new instance gets no parameters: it opens the editor.
  services.runElevated = [](HWND owner) {
    return platform::RunElevated(platform::ToUtf16(platform::ProgramFilePath()), owner);
  };
  services.updateServer = BuildUpdateServer();
  services.updateCheckAtStart = platform::UpdateCheckAtStartAllowed();
  // Each watch made holds its own copy of the window's change callback, which it may call on any
  // thread.
  services.makeFolderWatch = [](std::function<void()> changed) {
    return std::make_shared<platform::WinFolderWatches>(std::move(changed));
  };
  TfrmMain mainWindow(services);
  prompts.SetOwner(mainWindow.hwnd());
  mainWindow.Show(showCommand);
  return mainWindow.RunMessageLoop();
}

}  // namespace zelkora::ui
