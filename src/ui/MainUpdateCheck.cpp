/*
 * Assembles an UpdateCheck for the main window: the window, its done message, the program's
 * version numbers and the status setter form the host, while the server, prompts, installer path,
 * close query, elevated launch and terminate callback form the download services.
 */
#include "ui/MainUpdateCheck.h"

#include <utility>

#include "platform/Elevation.h"
#include "platform/Version.h"
#include "update/FormCheckForUpdate.h"

namespace zelkora::ui {

std::unique_ptr<UpdateCheck> MakeMainUpdateCheck(const MainWindowServices& services, MainUpdateCheckHost main) {
  const platform::ProgramVersionNumbers version = platform::ProgramVersion();
  UpdateCheckHost host{main.window,   main.doneMessage, version.major, version.minor, version.release,
                       version.build, std::move(main.setStatus)};
  UpdateDownloadServices download;
  // Without a configured server a default UpdateServer is used.
  download.server = services.updateServer.value_or(UpdateServer{});
  download.prompts = &services.prompts;
  download.targetFile = DefaultInstallerPath();
  download.closeQuery = std::move(main.closeQuery);
  download.startInstaller = [](std::u16string_view file, HWND owner) { return platform::RunElevated(file, owner); };
  download.terminate = std::move(main.terminate);
  return std::make_unique<UpdateCheck>(std::move(host), std::move(download));
}

}  // namespace zelkora::ui
