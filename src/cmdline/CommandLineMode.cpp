/*
 * Decides at start-up whether the process runs without a window and, if so, runs it to an exit
 * code. RunCommandLineMode splits the raw command line, then checks in this order for a help
 * request, which shows the help dialog, and for the long script forms, which go to RunScriptMode.
 * Any other line is parsed as short switches for RunCommandLine against the real registry.
 * RunScriptMode loads the user's options and fills a ScriptServices with the platform's registry,
 * file, text and console functions before handing the parsed request to RunScriptCommand.
 */
#include "cmdline/CommandLineMode.h"

#include <chrono>
#include <string>
#include <string_view>

#include "cmdline/CommandLine.h"
#include "cmdline/FormCmdHelp.h"
#include "cmdline/ScriptCommands.h"
#include "base/Utf8.h"
#include "i18n/Translate.h"
#include "platform/AnsiText.h"
#include "platform/Broadcast.h"
#include "platform/ConsoleOutput.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FileSystemWin.h"
#include "platform/HistoryFolderWin.h"
#include "platform/ProcessEnvironment.h"
#include "platform/ProgramFile.h"
#include "platform/RegistryWin.h"
#include "platform/SaveHistoryWriter.h"
#include "platform/WideText.h"
#include "platform/OptionsWin.h"

namespace zelkora::ui {

namespace {

// Longer than the main window's wait: a script has nobody waiting on it.
constexpr std::chrono::milliseconds kBroadcastTimeout{5000};

// The long forms: the user's options give the split rules and the history.
int RunScriptMode(const std::vector<std::u16string>& parameters) {
  platform::ConsoleOutput console;
  if (IsScriptHelpRequest(parameters)) {
    // Help is printed to the console before anything else is parsed, and counts as done.
    for (const std::u16string_view line : kCommandLineUsage) console.Line(line);
    return kExitDone;
  }
  const ScriptParse parse = ParseScriptCommand(parameters);
  // A parse that yields no request carries the message to print instead.
  if (!parse.request) {
    console.Line(parse.error, true);
    return kExitScriptCannotRun;
  }
  platform::WinRegistry registry;
  platform::WinFileSystem fileSystem;
  const std::unique_ptr<TOptions> options = platform::CreateOptions(platform::ProgramIniPath(), registry, {});
  // The options must be loaded before their exclusions, history setting and mode are read below.
  options->Load();
  const std::u16string userName = platform::CurrentUserName();
  ScriptServices services{registry, fileSystem, options->GetExclusions()};
  services.readProcessVariable = platform::ReadProcessVariable;
  services.broadcastChange = [] { platform::BroadcastEnvironmentChange(kBroadcastTimeout); };
  if (options->keepHistory) {
    if (const std::optional<std::u16string> folder = platform::HistoryFolderPath(options->mode())) {
      // The recorder captures the registry and console by reference; both are locals declared
      // before services, so they outlive it. Each name it gets back could not go into the registry
      // script and is reported on the error stream.
      services.recordHistory = [&registry, &console, folder = *folder, userName](const std::vector<const TETree*>& trees) {
        for (const std::u16string& name : platform::WriteSaveHistory(registry, folder, userName, trees)) {
          console.Line(FormatText(_(u"These values are not in the registry script, as its format cannot hold their names: %s"),
                                  JsonString(name)),
                       true);
        }
      };
    }
  }
  services.userName = userName;
  services.toAnsi = platform::ToAnsiExactly;
  services.fromAnsi = platform::FromAnsi;
  services.readFile = platform::ReadWholeFile;
  services.writeFile = platform::WriteWholeFile;
  services.print = [&console](std::u16string_view line) { console.Line(line); };
  services.printError = [&console](std::u16string_view line) { console.Line(line, true); };
  try {
    // Only std::exception is caught here; anything else reaches the catch-all of
    // RunCommandLineMode and ends as kExitFailed.
    return RunScriptCommand(*parse.request, services);
  } catch (const std::exception& error) {
    // what() is decoded with substitution, as its bytes need not be well-formed UTF-8.
    console.Line(DecodeUtf8Substituting(error.what()), true);
    return kExitScriptCannotRun;
  }
}

}  // namespace

std::optional<int> RunCommandLineMode(const wchar_t* commandLine) {
  const std::u16string programPath = platform::ToUtf16(platform::ProgramFilePath());
  const std::vector<std::u16string> parameters =
      SplitParameters(SkipProgramName(std::u16string_view(platform::AsUtf16(commandLine)), programPath));
  // No parameters at all, the program name alone, means a normal windowed start.
  if (parameters.empty()) return std::nullopt;
  try {
    if (IsHelpRequest(parameters)) {
      // A dialog that could not be shown answers -1 and counts as a failure.
      return TfrmCmdHelp::createAndShowModal() == -1 ? kExitFailed : kExitDone;
    }
    if (IsScriptCommandLine(parameters)) return RunScriptMode(parameters);
    platform::WinRegistry registry;
    return RunCommandLine(ParseParameters(parameters), registry,
                          [] { platform::BroadcastEnvironmentChange(kBroadcastTimeout); });
  } catch (const std::exception& error) {
    // The exit code is the answer; the reason is for whoever reads the log.
    platform::ConsoleOutput().Line(DecodeUtf8Substituting(error.what()), true);
    // The message goes to the error stream so the exit code stays the only result.
    return kExitFailed;
  } catch (...) {
    return kExitFailed;
  }
}

}  // namespace zelkora::ui
