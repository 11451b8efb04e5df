#include "cmdline/CommandLineMode.h"

#include <chrono>
#include <string>
#include <string_view>

#include "cmdline/CommandLine.h"
#include "cmdline/FormCmdHelp.h"
#include "platform/Broadcast.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"

namespace zelkora::ui {

namespace {

// Longer than the main window's wait: a script has nobody waiting on it.
constexpr std::chrono::milliseconds kBroadcastTimeout{5000};

// The full path of this program's file; empty when the system cannot say.
std::u16string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return platform::ToUtf16(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::optional<int> RunCommandLineMode(const wchar_t* commandLine) {
  const std::vector<std::u16string> parameters =
      SplitParameters(SkipProgramName(std::u16string_view(platform::AsUtf16(commandLine)), ProgramPath()));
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
