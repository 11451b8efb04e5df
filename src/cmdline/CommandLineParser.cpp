/*
 * Turns the raw process command line into a CommandLineRequest in three steps that callers run in
 * order. SkipProgramName cuts off the program name, SplitParameters breaks the rest into
 * parameters with the quotes removed, and ParseParameters reads them as switches, a name and a
 * value. IsHelpRequest looks only at the first parameter.
 */
#include "cmdline/CommandLineParser.h"

#include "base/TextServices.h"

namespace zelkora {

namespace {

constexpr char16_t kQuote = u'"';

// Every code from 1 to 32, tab and line feed among them, separates parameters; only space and tab
// end the program name.
bool IsSeparator(char16_t c) { return c >= 1 && c <= 32; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The length of `programPath` (or of it without its ".exe", which the
// system adds when searching) at the start of `commandLine`, ending at a
// blank or the end; 0 when the line does not start with it.
std::size_t ProgramPathLength(std::u16string_view commandLine, std::u16string_view programPath) {
  if (programPath.empty()) return 0;
  const auto startsLine = [commandLine](std::u16string_view start) {
    return commandLine.size() >= start.size() && SameName(commandLine.substr(0, start.size()), start) &&
           (commandLine.size() == start.size() || IsBlank(commandLine[start.size()]));
  };
  // The comparison uses the file system's ordinal name rule. With the path C:\Tools\My
  // App\run.exe, a line starting C:\Tools\My App\run -S is matched by the second attempt, and its
  // first 19 units are skipped.
  if (startsLine(programPath)) return programPath.size();
  constexpr std::u16string_view kExtension = u".exe";
  if (programPath.size() > kExtension.size() &&
      SameName(programPath.substr(programPath.size() - kExtension.size()), kExtension)) {
    programPath.remove_suffix(kExtension.size());
    if (startsLine(programPath)) return programPath.size();
  }
  return 0;
}

}  // namespace

std::u16string_view SkipProgramName(std::u16string_view commandLine, std::u16string_view programPath) {
  // Everything from the first NUL on is ignored.
  commandLine = commandLine.substr(0, commandLine.find(u'\0'));
  std::size_t end = ProgramPathLength(commandLine, programPath);
  if (end != 0) return commandLine.substr(end);
  if (!commandLine.empty() && commandLine.front() == kQuote) {
    const std::size_t closing = commandLine.find(kQuote, 1);
    // A quote that never closes makes the whole line the program name, leaving no parameters.
    end = closing == std::u16string_view::npos ? commandLine.size() : closing + 1;
  } else {
    end = commandLine.find_first_of(u" \t");
    if (end == std::u16string_view::npos) end = commandLine.size();
  }
  // The rest keeps its leading blanks; SplitParameters skips them.
  return commandLine.substr(end);
}

std::vector<std::u16string> SplitParameters(std::u16string_view arguments) {
  arguments = arguments.substr(0, arguments.find(u'\0'));
  std::vector<std::u16string> parameters;
  std::size_t pos = 0;
  while (pos < arguments.size()) {
    while (pos < arguments.size() && IsSeparator(arguments[pos])) ++pos;
    if (pos == arguments.size()) break;
    std::u16string parameter;
    bool quoted = false;
    // Inside quotes separators are kept, so a"b c"d yields the single parameter ab cd.
    for (; pos < arguments.size() && (quoted || !IsSeparator(arguments[pos])); ++pos) {
      if (arguments[pos] == kQuote) {
        quoted = !quoted;
      } else {
        parameter.push_back(arguments[pos]);
      }
    }
    // A bare "" leaves nothing and is dropped rather than giving an empty name or value.
    if (!parameter.empty()) parameters.push_back(std::move(parameter));
  }
  return parameters;
}

bool IsHelpRequest(const std::vector<std::u16string>& parameters) {
  return !parameters.empty() && (parameters.front() == u"-?" || parameters.front() == u"/?");
}

namespace {

// Sets the item the switch names; false when `parameter` is no switch.
bool ApplySwitch(std::u16string_view parameter, CommandLineRequest& request) {
  // Exactly two units: -S is a switch, while -SX or a lone - is taken as a name or value.
  if (parameter.size() != 2 || (parameter[0] != u'-' && parameter[0] != u'/')) return false;
  // Only a to z fold, so /s and -S are the same switch; other letters such as -X are not switches.
  switch (UpperAsciiLetter(parameter[1])) {
    case u'S': request.set = true; return true;
    case u'I': request.insert = true; return true;
    case u'A': request.append = true; return true;
    case u'R': request.remove = true; return true;
    case u'D': request.deleteVariable = true; return true;
    case u'C': request.cleanUp = true; return true;
    case u'E': request.expandable = true; return true;
    case u'U': request.machineScope = false; return true;
    case u'M': request.machineScope = true; return true;
    default: return false;
  }
}

}  // namespace

CommandLineRequest ParseParameters(const std::vector<std::u16string>& parameters) {
  CommandLineRequest request;
  bool haveName = false;
  for (const std::u16string& parameter : parameters) {
    if (ApplySwitch(parameter, request)) continue;
    // Each later non-switch overwrites the value, so in x a b the name is x and the value b.
    if (haveName) {
      request.value = parameter;
    } else {
      request.name = parameter;
      haveName = true;
    }
  }
  return request;
}

}  // namespace zelkora
