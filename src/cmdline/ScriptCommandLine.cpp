/*
 * Turns the parameters of a long-form command line into a ScriptRequest or a translated refusal.
 * kForms fixes, for each command, whether it takes one file and which options it accepts, and
 * kOptions maps option spellings to Option values. ParseScriptCommand takes the command from the
 * first parameter, then walks the rest once. Options are looked up and checked against the form's
 * list, a two-character parameter starting with '-' or '/' is refused as a short switch, and any
 * other parameter becomes the file. The first problem found ends the parse.
 */
#include "cmdline/ScriptCommandLine.h"

#include <array>
#include <string_view>

#include "i18n/Translate.h"
#include "base/TextServices.h"

namespace zelkora {
namespace {

// The options any form may accept; each form's list in kForms decides which of them it allows.
enum class Option : std::uint8_t { User, System, Json, DryRun, Missing, Replace };

struct CommandForm {
  std::u16string_view name;
  ScriptCommand command;
  bool takesFile;
  std::initializer_list<Option> options;
};

// The first parameter is compared with each name here; a new command needs an entry, a
// ScriptCommand value and a case in RunScriptCommand.
constexpr std::array<CommandForm, 4> kForms{{
    {u"--check", ScriptCommand::Check, false, {Option::User, Option::System, Option::Json}},
    {u"--clean", ScriptCommand::Clean, false,
     {Option::User, Option::System, Option::Json, Option::DryRun, Option::Missing}},
    {u"--export", ScriptCommand::Export, true, {Option::User, Option::System}},
    {u"--import", ScriptCommand::Import, true, {Option::DryRun, Option::Json, Option::Replace}},
}};

struct OptionName {
  std::u16string_view name;
  Option option;
};

constexpr std::array<OptionName, 6> kOptions{{{u"--user", Option::User},
                                             {u"--system", Option::System},
                                             {u"--json", Option::Json},
                                             {u"--dry-run", Option::DryRun},
                                             {u"--missing", Option::Missing},
                                             {u"--replace", Option::Replace}}};

bool Same(std::u16string_view a, std::u16string_view b) { return CompareAsciiFolded(a, b) == 0; }

// Catches short switches such as "-S" or "/?" so they are refused instead of being taken as a file
// name; "--" also has two characters but starts with "--", so it is refused earlier as an unknown
// option.
bool IsSwitchLike(std::u16string_view parameter) {
  return parameter.size() == 2 && (parameter[0] == u'-' || parameter[0] == u'/');
}

ScriptParse Refuse(std::u16string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

bool IsScriptHelpRequest(const std::vector<std::u16string>& parameters) {
  return parameters.size() == 1 && Same(parameters.front(), u"--help");
}

bool IsScriptCommandLine(const std::vector<std::u16string>& parameters) {
  for (const std::u16string& parameter : parameters) {
    if (parameter.starts_with(u"--")) return true;
  }
  return false;
}

ScriptParse ParseScriptCommand(const std::vector<std::u16string>& parameters) {
  const CommandForm* form = nullptr;
  if (!parameters.empty()) {
    for (const CommandForm& candidate : kForms) {
      // There is no break, but the names differ from each other, so at most one candidate matches.
      if (Same(parameters.front(), candidate.name)) form = &candidate;
    }
  }
  if (form == nullptr) {
    return Refuse(FormatText(_(u"Unknown command '%s'; the commands are --check, --clean, --export and --import"),
                             parameters.empty() ? std::u16string_view() : std::u16string_view(parameters.front())));
  }
  ScriptRequest request;
  request.command = form->command;
  // Both scopes default to true in ScriptRequest; a scope option clears the other one's flag, and
  // a second scope option, even a repeat of the same one, is refused.
  bool scopeGiven = false;
  bool fileGiven = false;
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    const std::u16string& parameter = parameters[i];
    if (parameter.starts_with(u"--")) {
      const OptionName* known = nullptr;
      for (const OptionName& option : kOptions) {
        if (Same(parameter, option.name)) known = &option;
      }
      bool allowed = false;
      if (known != nullptr) {
        for (const Option option : form->options) allowed = allowed || option == known->option;
      }
      // An unknown spelling leaves known null and allowed false, so this return comes before known
      // is dereferenced in the switch.
      if (!allowed) {
        return Refuse(FormatText(_(u"Unknown option '%s' for %s"), {parameter, form->name}));
      }
      switch (known->option) {
        case Option::User:
        case Option::System:
          if (scopeGiven) return Refuse(_(u"--user and --system can not be combined"));
          scopeGiven = true;
          request.user = known->option == Option::User;
          request.system = known->option == Option::System;
          break;
        case Option::Json:
          request.json = true;
          break;
        case Option::DryRun:
          request.dryRun = true;
          break;
        case Option::Missing:
          request.missing = true;
          break;
        case Option::Replace:
          request.replace = true;
          break;
      }
      continue;
    }
    if (IsSwitchLike(parameter)) {
      return Refuse(FormatText(_(u"The switch '%s' can not be combined with %s"), {parameter, form->name}));
    }
    // Example: "--import a.reg b.reg" refuses 'b.reg' as the second file, and "--check x" refuses
    // 'x' because check takes no file.
    if (!form->takesFile || fileGiven) {
      return Refuse(FormatText(_(u"Unexpected parameter '%s'"), parameter));
    }
    request.file = parameter;
    fileGiven = true;
  }
  // "--export" or "--import" with no file name ends here, after every option was accepted.
  if (form->takesFile && !fileGiven) return Refuse(FormatText(_(u"%s needs a file name"), form->name));
  return {request, {}};
}

}  // namespace zelkora
