#pragma once
// The command line of the window-less mode: its raw text split into
// parameters, and the parameters read as switches, a name and a value.
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

// What follows the program name, skipped as the system skips it: a name that
// starts with a quote runs to the next quote, any other to the first space
// or tab. A line that starts with `programPath` unquoted (spaces and all,
// ".exe" left out or not, followed by a blank or the end) has the system
// start the program all the same: that whole path is the name.
std::u16string_view SkipProgramName(std::u16string_view commandLine, std::u16string_view programPath = {});

// Runs of codes 1 to 32 outside double quotes separate parameters. A quote
// opens or closes a quoted run and is dropped, so no parameter holds one. A
// parameter left empty (a bare "") is skipped. The text ends at its first NUL.
std::vector<std::u16string> SplitParameters(std::u16string_view arguments);

// The first parameter alone asks for help; later ones are never switches
// of that kind.
bool IsHelpRequest(const std::vector<std::u16string>& parameters);

struct CommandLineRequest {
  bool set = false;
  bool insert = false;
  bool append = false;
  bool remove = false;
  bool deleteVariable = false;
  bool cleanUp = false;
  bool expandable = false;
  bool machineScope = false;
  std::u16string name;
  std::u16string value;

  bool operator==(const CommandLineRequest&) const = default;
};

// Switches are exactly "-X" or "/X" for the letters S, I, A, R, D, C, E, U, M
// in either case, anywhere on the line; of -U and -M the last one wins. The
// first other parameter is the name, the last of the rest the value.
CommandLineRequest ParseParameters(const std::vector<std::u16string>& parameters);

}  // namespace zelkora
