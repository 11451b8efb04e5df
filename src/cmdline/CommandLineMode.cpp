#include "cmdline/CommandLineMode.h"

#include <chrono>
#include <string>
#include <string_view>

#include "cmdline/CommandLine.h"
#include "cmdline/FormCmdHelp.h"
#include "platform/Broadcast.h"
#include "platform/ProgramFile.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"

namespace zelkora::ui {

namespace {

// Longer than the main window's wait: a script has nobody waiting on it.
constexpr std::chrono::milliseconds kBroadcastTimeout{5000};

}  // namespace

std::optional<int> RunCommandLineMode(const wchar_t* commandLine) {
  const std::vector<std::u16string> parameters =
      SplitParameters(SkipProgramName(std::u16string_view(platform::AsUtf16(commandLine)), platform::ProgramFilePath()));
  if (parameters.empty()) return std::nullopt;
  try {
    if (IsHelpRequest(parameters)) {
      return TfrmCmdHelp::createAndShowModal() == -1 ? kExitFailed : kExitDone;
    }
    platform::WinRegistry registry;
    return RunCommandLine(ParseParameters(parameters), registry,
                          [] { platform::BroadcastEnvironmentChange(kBroadcastTimeout); });
  } catch (...) {
    return kExitFailed;
  }
}

}  // namespace zelkora::ui
