// Runs the window-less mode on fuzzed command lines, every switch within
// reach, against an in-memory registry that holds values of every type in
// both scopes, and checks what a script relies on: a failure (exit code 1)
// changes nothing and tells nobody; a success changes the named value only,
// never one of another type, broadcasts once, and writes what the switches
// ask for with every other element kept byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cmdline/CommandLine.h"
#include "cmdline/CommandLineParser.h"
#include "doubles/MemoryRegistry.h"
#include "base/TextServices.h"
#include "model/EnvironmentMerge.h"
#include "model/ValueList.h"

namespace {

using zelkora::MemoryRegistry;
using zelkora::RawRegValue;
using zelkora::RegRoot;
namespace RegType = zelkora::RegType;

// The user-scope environment key is a path under RegRoot::CurrentUser; the machine-scope key below
// it is a path under RegRoot::LocalMachine.
constexpr std::u16string_view kUserKey = u"Environment";
constexpr std::u16string_view kMachineKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// Each command line starts with this path, quoted or not, and SkipProgramName is given the same
// path to strip it before the parameters are split.
constexpr std::u16string_view kProgram = u"C:\\Program Files\\Zelkora\\zelkora.exe";
constexpr std::uint32_t kQword = 11;  // REG_QWORD

// Few names, so that the command line often hits a stored value, in another
// case or as the unnamed default.
constexpr std::u16string_view kNames[] = {u"Path", u"PATH", u"x", u"\u00DC", u"\u00FC", u"Stra\u00DFe", u"STRASSE", u""};
constexpr std::u16string_view kSwitches[] = {u"-S", u"/s", u"-I", u"/i", u"-A", u"/a", u"-R", u"/r", u"-D",
                                             u"/d", u"-C", u"/c", u"-E", u"/e", u"-U", u"/u", u"-M", u"/m",
                                             u"-?", u"--S", u"-X", u"\"\""};
// Only the first two types count as text for IsText. A success may replace a named value only if
// its previous type was one of those two, so the other five types are each a value the run must
// leave alone.
constexpr std::uint32_t kTypes[] = {RegType::String, RegType::ExpandString, RegType::None,  RegType::Binary,
                                    RegType::Dword,  RegType::MultiString,  kQword};
// Pieces of stored values and of values on the command line.
constexpr std::u16string_view kPieces[] = {u";",      u"\"",   u"C:\\a", u"c:\\A\\", u"C:\\Program Files",
                                           u"%Path%", u" ",    u"x",     u"\u00DF",  u"ss",
                                           u"\u00AD", u"\\",   u"C:",    u"\t"};

// Aborting makes libFuzzer record the input as a crash.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Builds text from zero to maxPieces pieces; with maxPieces 6 that is between 0 and 6 pieces. Each
// piece is either a whole entry from kPieces or one arbitrary code unit.
std::u16string Text(FuzzedDataProvider& input, std::size_t maxPieces) {
  std::u16string text;
  const std::size_t pieces = input.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
  for (std::size_t i = 0; i < pieces; ++i) {
    if (input.ConsumeBool()) {
      text += input.PickValueInArray(kPieces);
    } else {
      // Any char16_t can appear here, including NUL and unpaired surrogates, so both the parser
      // and the registry double see ill-formed UTF-16.
      text.push_back(input.ConsumeIntegral<char16_t>());
    }
  }
  return text;
}

struct Scope {
  RegRoot root;
  std::u16string_view key;
};
constexpr Scope kUser{RegRoot::CurrentUser, kUserKey};
constexpr Scope kMachine{RegRoot::LocalMachine, kMachineKey};

struct NamedValue {
  std::u16string name;
  RawRegValue raw;
};

// Names are compared exactly, including case, and bytes are compared whole, so a change of case or
// of one byte counts as a difference.
bool SameValue(const NamedValue& a, const NamedValue& b) {
  return a.name == b.name && a.raw.type == b.raw.type && a.raw.bytes == b.raw.bytes;
}

// Values come in the registry's enumeration order. Each enumerated name is assumed to have a
// readable raw value, because the result of GetRaw is dereferenced.
std::vector<NamedValue> Snapshot(const MemoryRegistry& registry, const Scope& scope) {
  std::vector<NamedValue> values;
  for (const std::u16string& name : registry.GetValueNames(scope.root, scope.key)) {
    values.push_back({name, *registry.GetRaw(scope.root, scope.key, name)});
  }
  return values;
}

// Both length and order must match, so a value added, removed or moved in the enumeration counts
// as a change.
bool Unchanged(const std::vector<NamedValue>& before, const std::vector<NamedValue>& after) {
  return std::equal(before.begin(), before.end(), after.begin(), after.end(), SameValue);
}

// Everything but the value called `name`.
std::vector<NamedValue> Others(std::vector<NamedValue> values, std::u16string_view name) {
  // Values are matched with zelkora::SameName rather than ==, the match the program itself uses,
  // so both sides drop the same values.
  std::erase_if(values, [name](const NamedValue& v) { return zelkora::SameName(v.name, name); });
  return values;
}

bool IsText(std::uint32_t type) { return type == RegType::String || type == RegType::ExpandString; }

std::vector<std::u16string> Split(std::u16string_view value) {
  std::vector<std::u16string> elements;
  zelkora::SplitValue(value, elements);
  return elements;
}

// `part` keeps some of `whole`'s elements, in order and unchanged.
bool IsSubsequence(const std::vector<std::u16string>& part, const std::vector<std::u16string>& whole) {
  // Greedy match: each element of part takes the earliest later position in whole that equals it.
  // For example, {a,c} against {a,b,c} finds a at 0, then c at 2, and succeeds. {c,a} fails
  // because nothing equal to a follows c.
  std::size_t next = 0;
  for (const std::u16string& element : part) {
    while (next < whole.size() && whole[next] != element) ++next;
    if (next == whole.size()) return false;
    ++next;
  }
  return true;
}

// Stores up to six values, each with a random scope, name and type. When names repeat, several
// values may collide under the program's name rules.
void StoreValues(FuzzedDataProvider& input, MemoryRegistry& registry) {
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 6);
  for (std::size_t i = 0; i < count; ++i) {
    const Scope& scope = input.ConsumeBool() ? kUser : kMachine;
    const std::u16string_view name = input.PickValueInArray(kNames);
    const std::uint32_t type = input.PickValueInArray(kTypes);
    // Text types are written as encoded text half the time. Otherwise the value gets up to 16 raw
    // bytes, which for a text type may be an odd count or lack a terminator.
    if (IsText(type) && input.ConsumeBool()) {
      registry.SetText(scope.root, scope.key, name, Text(input, 12), type);
    } else {
      registry.SetRaw(scope.root, scope.key, name, type,
                      input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 16)));
    }
  }
}

// Each token follows a single space and is one of four kinds: a switch, a name, quoted text, or
// bare text that may itself contain quotes or spaces.
std::u16string CommandLine(FuzzedDataProvider& input) {
  std::u16string line(kProgram);
  if (input.ConsumeBool()) line = u'"' + line + u'"';
  const std::size_t tokens = input.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t i = 0; i < tokens; ++i) {
    line += u' ';
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: line += input.PickValueInArray(kSwitches); break;
      case 1: line += input.PickValueInArray(kNames); break;
      case 2: line += u'"' + Text(input, 6) + u'"'; break;
      default: line += Text(input, 6); break;
    }
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  MemoryRegistry registry;
  // The user key always exists; the machine key exists only in some runs, so a machine-scope
  // request may find no key at all.
  registry.CreateKey(kUser.root, kUser.key);
  if (input.ConsumeBool()) registry.CreateKey(kMachine.root, kMachine.key);
  StoreValues(input, registry);
  // Refusing full access to the machine key makes machine-scope writes fail even when the key
  // exists.
  if (input.ConsumeBool()) registry.DenyOpen(kMachine.root, kMachine.key, zelkora::RegAccess::Full);
  if (input.ConsumeBool()) registry.FailWriteNumber(1);

  const std::u16string line = CommandLine(input);
  const std::vector<std::u16string> parameters = zelkora::SplitParameters(zelkora::SkipProgramName(line, kProgram));
  // With no parameters, or with a help request, there is no request to check, so the run ends
  // here.
  if (parameters.empty() || zelkora::IsHelpRequest(parameters)) return 0;
  const zelkora::CommandLineRequest request = zelkora::ParseParameters(parameters);

  const Scope& target = request.machineScope ? kMachine : kUser;
  const Scope& other = request.machineScope ? kUser : kMachine;
  const std::vector<NamedValue> targetBefore = Snapshot(registry, target);
  const std::vector<NamedValue> otherBefore = Snapshot(registry, other);
  // storedText falls back to empty when GetText yields nothing, so the insert and append checks
  // below expect a leading or trailing ';' when no text was stored.
  const std::optional<RawRegValue> namedBefore = registry.GetRaw(target.root, target.key, request.name);
  const std::u16string storedText = registry.GetText(target.root, target.key, request.name).value_or(u"");

  int broadcasts = 0;
  // The callback only counts how often RunCommandLine broadcasts.
  const int exitCode = zelkora::RunCommandLine(request, registry, [&broadcasts] { ++broadcasts; });
  const std::vector<NamedValue> targetAfter = Snapshot(registry, target);

  // The other scope must stay unchanged whatever the exit code.
  Require(Unchanged(otherBefore, Snapshot(registry, other)));
  if (exitCode != zelkora::kExitDone) {
    Require(exitCode == zelkora::kExitFailed);
    Require(Unchanged(targetBefore, targetAfter));
    Require(broadcasts == 0);
    return 0;
  }
  Require(broadcasts == 1);
  Require(!request.name.empty());
  // A success must never have overwritten a value of a non-text type. If the name was absent
  // before, the run may create it.
  Require(!namedBefore || IsText(namedBefore->type));
  Require(Unchanged(Others(targetBefore, request.name), Others(targetAfter, request.name)));

  const std::optional<std::uint32_t> type = registry.GetType(target.root, target.key, request.name);
  if (request.deleteVariable) {
    Require(!type);
    return 0;
  }
  // The type is ExpandString when the request asks for an expandable value. Otherwise an existing
  // value keeps its type and a new one becomes String. For example, a stored ExpandString set
  // without the expandable flag stays ExpandString.
  Require(type == (request.expandable ? RegType::ExpandString : namedBefore ? namedBefore->type : RegType::String));
  const std::u16string written = *registry.GetText(target.root, target.key, request.name);

  const bool insert = request.insert;
  const bool append = request.append;
  const bool remove = request.remove;
  const bool cleanUp = request.cleanUp;
  // Exact results are checked only when one editing flag or none is set. With stored "C:\a" and
  // value "x", insert must give "x;C:\a" and append must give "C:\a;x". Combined flags are checked
  // only by the clean-up rules below.
  if (!insert && !append && !remove && !cleanUp) Require(written == request.value);
  if (insert && !append && !remove && !cleanUp) Require(written == request.value + u';' + storedText);
  if (append && !insert && !remove && !cleanUp) Require(written == storedText + u';' + request.value);
  if (remove && !insert && !append && !cleanUp) {
    if (written.empty()) {
      // Every element went: each was the one named.
      for (const std::u16string& element : Split(storedText)) {
        // Elements are compared with ASCII-only case folding, so a stored element differing from
        // the value only in a non-ASCII letter must have survived.
        Require(element.empty() || zelkora::CompareAsciiFolded(element, request.value) == 0);
      }
    } else {
      const std::vector<std::u16string> kept = Split(written);
      Require(IsSubsequence(kept, Split(storedText)));
      for (const std::u16string& element : kept) Require(zelkora::CompareAsciiFolded(element, request.value) != 0);
    }
  }
  if (cleanUp && !written.empty()) {
    std::unordered_set<std::u16string> seen;
    // Empty elements go only where they mean nothing (PATH).
    for (const std::u16string& element : Split(written)) {
      if (element.empty()) {
        Require(!zelkora::EmptyElementsMeanNothing(request.name));
        continue;
      }
      // insert returns false for a folded form already seen, so two elements equal after FoldName
      // fail the run.
      Require(seen.insert(zelkora::FoldName(element)).second);
    }
    // With clean-up alone, every written element must come from the new value, in the same order.
    if (!insert && !append && !remove) Require(IsSubsequence(Split(written), Split(request.value)));
  }
  return 0;
}
