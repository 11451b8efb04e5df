#pragma once
// The long forms of the command line, for scripts and management tools:
//   --check  [--user | --system] [--json]
//   --clean  [--user | --system] [--missing] [--dry-run] [--json]
//   --export FILE [--user | --system]
//   --import FILE [--replace] [--dry-run] [--json]
// They never combine with the short switches. Any parameter that starts
// with "--" makes the line one of these forms, so a mistyped option is
// refused instead of being taken for a variable's name or value.
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace zelkora {

inline constexpr int kExitScriptFindings = 1;   // --check found something
inline constexpr int kExitScriptCannotRun = 2;  // bad arguments, a scope that cannot be read

enum class ScriptCommand : std::uint8_t { Check, Clean, Export, Import };

struct ScriptRequest {
  ScriptCommand command = ScriptCommand::Check;
  bool user = true;
  bool system = true;
  bool json = false;
  bool dryRun = false;
  bool missing = false;
  // --import: the scopes become the file's (variables it lacks go); without
  // it the file's values are merged in.
  bool replace = false;
  std::u16string file;

  bool operator==(const ScriptRequest&) const = default;
};

// Every form of the command line, old and new, as "--help" prints them.
inline constexpr std::u16string_view kCommandLineUsage[] = {
    u"zelkora -S [-C] [-E] [-U | -M] name value    set a variable",
    u"zelkora -I [-C] [-E] [-U | -M] name value    insert an element first",
    u"zelkora -A [-C] [-E] [-U | -M] name value    append an element",
    u"zelkora -R [-C] [-U | -M] name value         remove an element",
    u"zelkora -D [-U | -M] name                    delete a variable",
    u"zelkora --check [--user | --system] [--json]",
    u"    list missing folders, unresolved references, loops, over-long values and duplicates;",
    u"    exit code 0 nothing found, 1 found, 2 could not check",
    u"zelkora --clean [--user | --system] [--missing] [--dry-run] [--json]",
    u"    drop empty and repeated elements, user elements the system's variable has too,",
    u"    and with --missing the elements naming missing local folders",
    u"zelkora --export FILE [--user | --system]",
    u"zelkora --import FILE [--replace] [--dry-run] [--json]",
    u"    write the values the file holds and delete nothing else; with --replace each scope",
    u"    the file holds becomes what it holds, as Restore does: variables it lacks are removed",
    u"zelkora -? | /? | --help",
};

// "--help" alone.
bool IsScriptHelpRequest(const std::vector<std::u16string>& parameters);

// True when a parameter starts with "--": the line is for ParseScriptCommand.
bool IsScriptCommandLine(const std::vector<std::u16string>& parameters);

struct ScriptParse {
  std::optional<ScriptRequest> request;
  std::u16string error;  // translated, when request is nullopt
};

// The command must come first; options are matched without regard to the
// case of a to z.
ScriptParse ParseScriptCommand(const std::vector<std::u16string>& parameters);

}  // namespace zelkora
