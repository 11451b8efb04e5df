/*
 * Carries out a parsed ScriptRequest against the user and system environment keys and returns the
 * exit code. Check, Clean and Import each build an Environment, which loads and verifies both
 * scopes once. They then refuse to go on unless every scope they touch can be read whole. Clean
 * and Import change the in-memory trees and pass the changed ones to SaveTrees, which records
 * history and writes only when no other program changed the values; a dry run stops before saving.
 * Export reads the keys straight into a registry script. Output goes through print and printError,
 * one line each, as text or as a JSON object.
 */
#include "cmdline/ScriptCommands.h"

#include <array>
#include <exception>
#include <optional>

#include "base/Prompts.h"
#include "i18n/Translate.h"
#include "model/CleanupRule.h"
#include "model/ETree.h"
#include "base/FileSystem.h"
#include "model/ImmediateProbes.h"
#include "model/ReadOnlyVariables.h"
#include "model/Restore.h"
#include "base/TextServices.h"
#include "settings/Exclusions.h"
#include "system/Backup.h"

namespace zelkora {
namespace {

// Paths below the roots they are loaded with: the system key under LocalMachine, the user key
// under CurrentUser.
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr std::u16string_view kUserKey = u"\\Environment";

// Nobody is there to answer: a question is answered by not writing.
class UnattendedPrompts final : public IPrompts {
 public:
  // A message counts as read, a yes/no question gets No and a three-way question gets Cancel, so a
  // step that asks before writing does not write.
  ModalResult ShowMessage(std::u16string_view, MessageKind) override { return ModalResult::OK; }
  ModalResult AskYesNo(std::u16string_view) override { return ModalResult::No; }
  ModalResult AskYesNoCancel(std::u16string_view) override { return ModalResult::Cancel; }
};

std::u16string_view ScopeName(bool system) { return system ? u"system" : u"user"; }

// Both scopes as the editor shows them, validated once.
class Environment {
 public:
  // prompts_ and probes_ are declared before the trees, so they are already built when the trees
  // are constructed with them.
  explicit Environment(ScriptServices& services)
      : services_(services),
        probes_(services.fileSystem),
        system_({services.registry, services.fileSystem, prompts_}, nullptr),
        user_({services.registry, services.fileSystem, prompts_}, nullptr) {
    // Both trees share the service's exclusions and one probe cache.
    for (TETree* tree : {&system_, &user_}) {
      tree->SetExclusions(&services.exclusions);
      tree->SetProbeCache(&probes_);
    }
    // User values resolve references through the system tree; both are loaded and given their
    // read-only variables before either is verified.
    user_.SetResolvingTree(&system_);
    system_.LoadFromRegistry(RegRoot::LocalMachine, kSystemKey);
    user_.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
    AddReadOnly(system_, kSystemReadOnlyVariables);
    AddReadOnly(user_, kUserReadOnlyVariables);
    probes_.BeginTick();
    system_.Verify();
    user_.Verify();
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  TETree& Tree(bool system) { return system ? system_ : user_; }

  // The key opens and its values were all read.
  bool Readable(bool system) {
    TETree& tree = Tree(system);
    return tree.LoadError().empty() && services_.registry.Open(tree.GetRoot(), tree.GetKey(), RegAccess::Read) != nullptr;
  }

 private:
  void AddReadOnly(TETree& tree, std::initializer_list<std::u16string_view> names) {
    // Without a reader no read-only variable is added, and an unset or empty process variable is
    // skipped. Those added are marked read-only (last argument true), so Check and Clean pass over
    // them.
    if (!services_.readProcessVariable) return;
    for (std::u16string_view name : names) {
      const std::u16string value = services_.readProcessVariable(name);
      if (!value.empty()) tree.AddVariable(name, value, TRegDataType::rdString, true);
    }
  }

  ScriptServices& services_;
  UnattendedPrompts prompts_;
  ImmediateProbes probes_;
  TETree system_;
  TETree user_;
};

// System comes first, so its lines print before the user's. --user gives {false}, --system gives
// {true}, and neither gives both.
std::vector<bool> Scopes(const ScriptRequest& request) {
  std::vector<bool> scopes;
  if (request.system) scopes.push_back(true);
  if (request.user) scopes.push_back(false);
  return scopes;
}

// Stops at the first unreadable scope, so when one fails no scope is checked or changed.
bool AllReadable(Environment& environment, const std::vector<bool>& scopes, ScriptServices& services) {
  for (const bool system : scopes) {
    if (environment.Readable(system)) continue;
    services.printError(FormatText(_(u"The variables of the scope '%s' can not be read; nothing was done"), ScopeName(system)));
    return false;
  }
  return true;
}

std::u16string_view KindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::Name:
      return u"name";
    case ProblemKind::WrongPath:
      return u"missing";
    case ProblemKind::Expansion:
      return u"expansion";
    case ProblemKind::Length:
      return u"length";
    case ProblemKind::DuplicateOfSystem:
      return u"duplicate-system";
    case ProblemKind::DuplicateOfOwn:
      return u"duplicate";
  }
  // Only reached for a value outside the enumerators.
  return u"";
}

// "user PATH[3] "C:\x": text" or, for the variable itself, "user PATH: text".
void PrintFinding(ScriptServices& services, bool json, bool system, std::u16string_view variable, std::size_t element,
                  std::u16string_view text, std::u16string_view kind, std::u16string_view what) {
  std::u16string line;
  // Element 0 stands for the variable itself; JSON then has null for element and text. Element 3
  // of the user's PATH gives "element":3 and its text, while the plain form gives: user PATH[3]
  // "text": problem.
  if (json) {
    line = u"{\"scope\":\"" + std::u16string(ScopeName(system)) + u"\",\"variable\":" + JsonString(variable) +
           u",\"element\":" + (element == 0 ? u"null" : DecimalText(element)) +
           u",\"text\":" + (element == 0 ? u"null" : JsonString(text)) + u",\"kind\":\"" + std::u16string(kind) +
           u"\",\"problem\":" + JsonString(what) + u"}";
  } else {
    line = std::u16string(ScopeName(system)) + u" " + std::u16string(variable);
    if (element != 0) line += u"[" + DecimalText(element) + u"] \"" + std::u16string(text) + u"\"";
    line += u": " + std::u16string(what);
  }
  services.print(line);
}

int Check(const ScriptRequest& request, ScriptServices& services) {
  Environment environment(services);
  const std::vector<bool> scopes = Scopes(request);
  if (!AllReadable(environment, scopes, services)) return kExitScriptCannotRun;
  bool found = false;
  for (const bool system : scopes) {
    const TETree& tree = environment.Tree(system);
    for (const auto& variable : tree.Variables()) {
      // Read-only variables come from the process, not from the keys, so they are not reported.
      if (tree.GetVariableReadOnly(*variable)) continue;
      const std::u16string& name = tree.GetVariableName(*variable);
      // Set when any element has an expansion problem; the variable's own expansion problem is
      // then skipped, so the reference is reported once, at the element.
      bool elementExpansion = false;
      for (const auto& element : variable->Children()) {
        for (const NodeProblem& problem : tree.GetNodeProblems(*element)) {
          elementExpansion = elementExpansion || problem.kind == ProblemKind::Expansion;
        }
      }
      for (const NodeProblem& problem : tree.GetNodeProblems(*variable)) {
        // The elements say which path is wrong, or which reference.
        if (problem.kind == ProblemKind::WrongPath || (problem.kind == ProblemKind::Expansion && elementExpansion)) {
          continue;
        }
        PrintFinding(services, request.json, system, name, 0, {}, KindName(problem.kind), problem.text);
        found = true;
      }
      // Elements are numbered from 1, since 0 means the variable itself in PrintFinding.
      std::size_t number = 0;
      for (const auto& element : variable->Children()) {
        ++number;
        for (const NodeProblem& problem : tree.GetNodeProblems(*element)) {
          PrintFinding(services, request.json, system, name, number, tree.GetElement(*element), KindName(problem.kind),
                       problem.text);
          found = true;
        }
      }
    }
  }
  // 1 when any line was printed, 0 when none.
  return found ? kExitScriptFindings : 0;
}

// Writes what changed in `trees` as one step: the history first, then every
// tree, and nothing at all when another program changed a value meanwhile.
// A failure is printed; the answer is the exit code.
int SaveTrees(const std::vector<TETree*>& trees, ScriptServices& services) {
  try {
    // Every save is prepared before any is committed, so a conflict in one tree stops the writes
    // of all of them.
    std::vector<TETree::PreparedSave> saves;
    for (TETree* tree : trees) saves.push_back(tree->PrepareSave());
    for (const TETree::PreparedSave& save : saves) {
      if (save.ConflictNames().empty()) continue;
      std::u16string names;
      for (const std::u16string& name : save.ConflictNames()) names += (names.empty() ? u"" : u", ") + name;
      services.printError(FormatText(_(u"Another program changed these variables meanwhile; nothing was saved: %s"), names));
      // Conflicts return 1, not kExitScriptCannotRun: the scopes were read, but the write could
      // not be made.
      return 1;
    }
    // A std::exception thrown by the recorder is caught below and returns 1 before any commit.
    if (services.recordHistory) services.recordHistory(std::vector<const TETree*>(trees.begin(), trees.end()));
    // Another program may have written while the history was recorded.
    for (const TETree::PreparedSave& save : saves) {
      if (save.StillCurrent()) continue;
      services.printError(_(u"Another program changed the variables while they were being saved; nothing was saved"));
      return 1;
    }
    // Reached only when every save passed both checks; trees commit in the order they were given,
    // system before user.
    for (TETree::PreparedSave& save : saves) save.Commit(true);
  } catch (const TreeSaveError& error) {
    services.printError(error.Message());
    return 1;
  } catch (const std::exception&) {
    services.printError(_(u"Error writing to the registry"));
    return 1;
  }
  // The change is announced only after every commit; each failure returns before it.
  if (services.broadcastChange) services.broadcastChange();
  return 0;
}

int Clean(const ScriptRequest& request, ScriptServices& services) {
  Environment environment(services);
  const std::vector<bool> scopes = Scopes(request);
  if (!AllReadable(environment, scopes, services)) return kExitScriptCannotRun;
  std::vector<TETree*> changed;
  for (const bool system : scopes) {
    TETree& tree = environment.Tree(system);
    bool treeChanged = false;
    for (const auto& variable : tree.Variables()) {
      // Only variables the exclusions treat as split lists are cleaned, and read-only ones never.
      if (tree.GetVariableReadOnly(*variable) || !services.exclusions.isSplit(tree.GetVariableName(*variable))) continue;
      const std::vector<CleanupRemoval> removals =
          CleanupRemovals(tree, *variable, request.missing, services.fileSystem);
      if (removals.empty()) continue;
      const std::u16string name = tree.GetVariableName(*variable);
      // Dry runs report with "would remove" and JSON "done":false, so a script can tell a preview
      // from a write.
      const std::u16string_view verb = request.dryRun ? u"would remove" : u"removed";
      for (const CleanupRemoval& removal : removals) {
        if (request.json) {
          services.print(u"{\"scope\":\"" + std::u16string(ScopeName(system)) + u"\",\"variable\":" + JsonString(name) +
                         u",\"element\":" + DecimalText(removal.number) + u",\"text\":" + JsonString(removal.text) +
                         u",\"reason\":\"" + std::u16string(removal.reason) + u"\",\"done\":" +
                         (request.dryRun ? u"false" : u"true") + u"}");
        } else {
          services.print(std::u16string(ScopeName(system)) + u" " + name + u"[" + DecimalText(removal.number) + u"] \"" +
                         removal.text + u"\": " + std::u16string(verb) + u" (" + std::u16string(removal.reason) + u")");
        }
      }
      // The in-memory value changes even for a dry run; the return before SaveTrees keeps it out
      // of the registry.
      tree.SetVariableValue(*variable, ValueWithout(tree, *variable, removals));
      treeChanged = true;
    }
    if (treeChanged) changed.push_back(&tree);
  }
  // A dry run, or a run with nothing to remove, exits 0 without writing.
  if (request.dryRun || changed.empty()) return 0;
  return SaveTrees(changed, services);
}

int Export(const ScriptRequest& request, ScriptServices& services) {
  const std::vector<BackupKey> known = EnvironmentBackupKeys(services.userName);
  std::vector<BackupKey> keys;
  // Index 0 of the known keys is taken for the user scope and index 1 for the system scope. Both
  // flags default to true, so export without a scope option writes both.
  if (request.user) keys.push_back(known[0]);
  if (request.system) keys.push_back(known[1]);
  std::vector<RegScriptSection> sections;
  try {
    sections = ReadBackupSections(services.registry, keys);
  } catch (const std::exception&) {
    services.printError(_(u"The variables can not be read; nothing was done"));
    return kExitScriptCannotRun;
  }
  std::vector<std::u16string> leftOut;
  try {
    services.writeFile(request.file, WriteRegScript(sections, services.toAnsi, &leftOut));
  } catch (const std::exception&) {
    services.printError(FormatText(_(u"Can not write the file '%s'"), request.file));
    return 1;
  }
  // Values whose names the script format cannot hold are left out of the file; each name is
  // reported, yet the export still exits 0.
  for (const std::u16string& name : leftOut) {
    services.printError(
        FormatText(_(u"These values are not in the registry script, as its format cannot hold their names: %s"),
                   JsonString(name)));
  }
  return 0;
}

void PrintRestore(ScriptServices& services, bool json, bool system, RestoreMode mode, const ScopeRestore& plan) {
  const std::u16string_view modeName = mode == RestoreMode::Replace ? u"replace" : u"merge";
  // Prints one line per name for a single scope, in the order added, changed, removed, skipped.
  const auto list = [&](const std::vector<std::u16string>& names, std::u16string_view change) {
    for (const std::u16string& name : names) {
      services.print(json ? u"{\"scope\":\"" + std::u16string(ScopeName(system)) + u"\",\"variable\":" + JsonString(name) +
                                u",\"change\":\"" + std::u16string(change) + u"\",\"mode\":\"" +
                                std::u16string(modeName) + u"\"}"
                          : std::u16string(ScopeName(system)) + u" " + name + u": " + std::u16string(change));
    }
  };
  list(plan.added, u"added");
  list(plan.changed, u"changed");
  list(plan.removed, u"removed");
  list(plan.skipped, u"skipped");
}

int Import(const ScriptRequest& request, ScriptServices& services) {
  RegScriptContent content;
  try {
    content = ReadRegScript(services.readFile(request.file), services.fromAnsi);
  } catch (const std::exception&) {
    services.printError(FormatText(_(u"Can not read the file '%s'"), request.file));
    return kExitScriptCannotRun;
  }
  // Every check on the file returns 2 before the Environment is built, so a bad file reads and
  // writes no key.
  if (!content.recognised) {
    services.printError(FormatText(_(u"'%s' is no registry script"), request.file));
    return kExitScriptCannotRun;
  }
  if (!content.malformed.empty()) {
    services.printError(FormatText(_(u"'%s' is damaged or cut short; nothing was imported. %s"),
                                   {request.file, content.malformed}));
    return kExitScriptCannotRun;
  }
  const RestoreSource source = EnvironmentOfScript(content);
  // A non-empty reason means the file's user values belong to someone other than userName, and
  // nothing is imported.
  if (const std::u16string foreign = ForeignUserReason(source, services.userName); !foreign.empty()) {
    services.printError(foreign + u"; " + _(u"nothing was imported"));
    return kExitScriptCannotRun;
  }
  // Parts of the file that are left out are reported but do not stop the import.
  for (const std::u16string& ignored : source.ignored) services.printError(ignored);
  const RestoreMode mode = request.replace ? RestoreMode::Replace : RestoreMode::Merge;
  // JSON mode prints only objects, so the mode line is left out.
  if (!request.json) {
    services.print(request.replace
                       ? _(u"Replacing: each scope the file holds becomes what it holds; variables it lacks are removed")
                       : _(u"Merging: the values the file holds are written; nothing else is removed"));
  }
  Environment environment(services);
  std::vector<bool> scopes;
  // Only the scopes present in the file are read and changed; --import accepts no --user or
  // --system.
  if (source.system.present) scopes.push_back(true);
  if (source.user.present) scopes.push_back(false);
  if (!AllReadable(environment, scopes, services)) return kExitScriptCannotRun;
  std::vector<TETree*> changed;
  for (const bool system : scopes) {
    TETree& tree = environment.Tree(system);
    const ScopeValues& scope = system ? source.system : source.user;
    // The plan is printed even for a dry run; ApplyRestore runs only when the plan changes
    // something, so an unchanged scope is not saved.
    const ScopeRestore plan = PlanRestore(tree, scope, mode);
    PrintRestore(services, request.json, system, mode, plan);
    if (plan.ChangesAnything()) {
      ApplyRestore(tree, scope, mode);
      changed.push_back(&tree);
    }
  }
  // A dry run, or nothing to change, exits 0 without writing.
  if (request.dryRun || changed.empty()) return 0;
  return SaveTrees(changed, services);
}

}  // namespace

std::u16string JsonString(std::u16string_view text) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string json = u"\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate counts as paired only when a low one follows it directly; a low one on its
    // own is never paired.
    const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (unit == u'"' || unit == u'\\') {
      json += u'\\';
      json += unit;
    } else if (unit < 0x20 || ((high || low) && !paired)) {
      json += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) json += kHex[(unit >> shift) & 0xF];
    } else {
      json += unit;
      // Copies the low half too and steps past it, so it is not checked again as a lone surrogate.
      if (paired) json += text[++i];
    }
  }
  return json + u"\"";
}

int RunScriptCommand(const ScriptRequest& request, ScriptServices& services) {
  switch (request.command) {
    case ScriptCommand::Check:
      return Check(request, services);
    case ScriptCommand::Clean:
      return Clean(request, services);
    case ScriptCommand::Export:
      return Export(request, services);
    case ScriptCommand::Import:
      return Import(request, services);
  }
  // Only reached for a value outside the enumerators; it counts as a command that could not run.
  return kExitScriptCannotRun;
}

}  // namespace zelkora
