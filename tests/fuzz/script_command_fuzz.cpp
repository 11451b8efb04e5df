// The long forms of the command line from arbitrary parameters: a line is
// either refused with a message or read into a request that names only what
// it was given; a check, and any dry run, never writes to the registry.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <stdexcept>

#include "cmdline/ScriptCommands.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptCodePages.h"
#include "settings/Exclusions.h"

namespace {

using namespace zelkora;

// Prints the broken promise to stderr before aborting, so a crash names the rule.
void Require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

std::u16string Parameter(FuzzedDataProvider& input) {
  // Half of the parameters are known tokens (long, short and slash options, "--", a file, a
  // variable name), so parses often get past the first word.
  static constexpr const char16_t* kWords[] = {u"--check", u"--clean",  u"--export", u"--import", u"--user",
                                               u"--system", u"--json",  u"--dry-run", u"--missing", u"--help",
                                               u"-S",       u"/M",      u"--",        u"a.reg",     u"PATH",
                                               u"--replace"};
  if (input.ConsumeBool()) return input.PickValueInArray(kWords);
  std::u16string text;
  // Each byte becomes one UTF-16 unit through unsigned char, so bytes 0x80 to 0xFF give units
  // U+0080 to U+00FF, not negative values.
  for (const char c : input.ConsumeRandomLengthString(12)) text.push_back(static_cast<unsigned char>(c));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::u16string> parameters;
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 6);
  for (std::size_t i = 0; i < count; ++i) parameters.push_back(Parameter(input));

  const ScriptParse parse = ParseScriptCommand(parameters);
  // The two bools must differ: a request with no error, or an error with no request.
  Require(parse.request.has_value() != !parse.error.empty(), "refused exactly with a message");
  if (!parse.request) return 0;
  const ScriptRequest& request = *parse.request;
  Require(request.user || request.system, "some scope");
  Require(IsScriptCommandLine(parameters), "the line is a long form");
  if (!request.file.empty()) {
    // The file must appear verbatim among the parameters.
    Require(std::find(parameters.begin(), parameters.end(), request.file) != parameters.end(), "the file was given");
  }
  // Check always only reads; Clean and Import only read under a dry run. Every other request
  // returns before the registry is built.
  const bool readsOnly = request.command == ScriptCommand::Check ||
                         (request.dryRun && (request.command == ScriptCommand::Clean || request.command == ScriptCommand::Import));
  if (!readsOnly) return 0;

  MemoryRegistry registry;
  // Both scopes hold a Path, the user one with an empty element, a case-and-backslash duplicate
  // and a %Path% reference, so a clean has work to plan.
  registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"Path", u"C:\\a;;c:\\A\\;%Path%", RegType::ExpandString);
  registry.SetText(RegRoot::LocalMachine, u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", u"Path",
                   u"C:\\a", RegType::ExpandString);
  testing::FakeFileSystem fileSystem;
  TExclusions exclusions;
  ScriptServices services{registry, fileSystem, exclusions};
  // Every path reads as this one short REGEDIT4 script, so an import dry run has a value to plan
  // adding.
  const std::string script = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Environment]\r\n\"New\"=\"1\"\r\n";
  services.readFile = [&](std::u16string_view) { return std::vector<std::uint8_t>(script.begin(), script.end()); };
  // Any file write throws out of RunScriptCommand, which the fuzzer reports as a crash.
  services.writeFile = [](std::u16string_view, std::span<const std::uint8_t>) { throw std::runtime_error("no writes"); };
  services.toAnsi = testing::ToLatin1;
  services.fromAnsi = testing::FromLatin1;
  services.print = [](std::u16string_view) {};
  services.printError = [](std::u16string_view) {};
  const int code = RunScriptCommand(request, services);
  Require(code >= 0 && code <= 2, "a known exit code");
  Require(registry.WriteCount() == 0, "a check or a dry run writes nothing");
  return 0;
}
