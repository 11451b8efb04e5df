#include <windows.h>

#include <exception>
#include <optional>

#include "cmdline/CommandLineMode.h"
#include "platform/SingleInstance.h"
#include "ui/Program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // DLLs from the system folder only, before the first delay-loaded call.
  // Where the system lacks the call, at least the current folder drops out
  // of the search.
  if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
  // Any parameter makes it the window-less mode, which ends here. It comes
  // before the single-instance guard: a script's command is always carried
  // out, whatever instance runs, and its exit code tells the truth.
  if (const std::optional<int> exitCode = zelkora::ui::RunCommandLineMode(GetCommandLineW())) return *exitCode;
  // Held until the process ends.
  const zelkora::platform::InstanceMutex instance;
  if (!instance.Obtained()) {
    zelkora::platform::ActivateRunningInstance();
    return 0;
  }
  try {
    return zelkora::ui::RunEditor(showCommand);
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), "Zelkora", MB_OK | MB_ICONERROR);
    return 1;
  }
}
