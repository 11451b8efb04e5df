#include "cmdline/CommandLine.h"

#include <algorithm>
#include <vector>

#include "model/EnteredText.h"
#include "model/EnvironmentMerge.h"
#include "base/TextServices.h"
#include "model/ValueList.h"
#include "model/VariableNameRules.h"

namespace zelkora {

namespace {

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kMachineKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Drops the elements equal to `unwanted` with a to z folded; empty elements
// before the first kept one vanish, later ones stay.
std::u16string RemoveElement(std::u16string_view value, std::u16string_view unwanted) {
  std::vector<std::u16string> elements;
  SplitValue(value, elements);
  std::u16string result;
  for (const std::u16string& element : elements) {
    if (CompareAsciiFolded(element, unwanted) == 0) continue;
    if (!result.empty()) result.push_back(u';');
    result += element;
  }
  return result;
}

bool IsVariableType(std::uint32_t type) { return type == RegType::String || type == RegType::ExpandString; }

bool NeedsStoredText(const CommandLineRequest& request) {
  return request.insert || request.append || request.remove;
}

// -I and -A put elements beside the stored ones: an element with an
// unbalanced quote before others would take them in on the next read.
bool JoinsNeighbours(const CommandLineRequest& request, std::u16string_view stored) {
  if (!request.insert && !request.append) return false;
  std::vector<std::u16string> elements;
  SplitValue(request.value, elements);
  if (std::any_of(elements.begin(), elements.end(), [](const auto& e) { return HasUnbalancedQuote(e); })) return true;
  SplitValue(stored, elements);
  return request.append && HasUnbalancedQuote(elements.back());
}

}  // namespace

std::u16string BuildValue(const CommandLineRequest& request, std::u16string_view stored) {
  std::u16string value = request.value;
  if (request.insert) value = value + u';' + std::u16string(stored);
  if (request.append) value = std::u16string(stored) + u';' + value;
  // Remove compares against what insert and append built, if they ran.
  if (request.remove) value = RemoveElement(stored, value);
  if (request.cleanUp) value = CleanupValue(request.name, value);
  return value;
}

std::optional<std::uint32_t> TypeToWrite(bool expandable, std::optional<std::uint32_t> storedType) {
  if (storedType && !IsVariableType(*storedType)) return std::nullopt;
  if (expandable) return RegType::ExpandString;
  return storedType.value_or(RegType::String);
}

int RunCommandLine(const CommandLineRequest& request, IRegistry& registry, const ChangeBroadcast& broadcast) {
  const RegRoot root = request.machineScope ? RegRoot::LocalMachine : RegRoot::CurrentUser;
  const std::u16string_view path = request.machineScope ? kMachineKey : kUserKey;
  // Without a name every operation would land on the key's unnamed default
  // value, which is no variable.
  if (request.name.empty()) return kExitFailed;
  try {
    if (request.deleteVariable) {
      if (const auto key = registry.Open(root, path, RegAccess::Full)) {
        // Only a variable is deleted, never a value of another type.
        if (const auto type = key->ValueType(request.name); type && !IsVariableType(*type)) return kExitFailed;
        key->DeleteValue(request.name);
      } else if (const auto readable = registry.Open(root, path, RegAccess::Read);
                 readable && readable->ValueType(request.name)) {
        // Still there and out of reach: a script must not take that for done.
        return kExitFailed;
      }
      broadcast();
      return kExitDone;
    }
    // A name Windows cannot carry in an environment block is never written
    // (deleting one is how it gets mended), nor is a value with a control
    // character, which no window would show.
    if (VariableNameProblem(request.name) || HasControlCharacter(request.value)) return kExitFailed;
    const auto key = registry.Open(root, path, RegAccess::Full);
    if (!key) return kExitFailed;
    const std::optional<std::uint32_t> storedType = key->ValueType(request.name);
    const std::optional<std::uint32_t> type = TypeToWrite(request.expandable, storedType);
    if (!type) return kExitFailed;
    std::u16string stored;
    if (NeedsStoredText(request) && storedType) {
      std::optional<std::u16string> text = key->ReadText(request.name);
      // A value that is there but cannot be read must not be written over.
      if (!text) return kExitFailed;
      stored = std::move(*text);
    }
    if (JoinsNeighbours(request, stored)) return kExitFailed;
    const std::u16string value = BuildValue(request, stored);
    // No program could be given a longer variable: writing it would only
    // lose it on the way.
    if (value.size() > kMaxProgramValueLength) return kExitFailed;
    key->WriteText(request.name, value, *type);
    broadcast();
    return kExitDone;
  } catch (...) {
    return kExitFailed;
  }
}

}  // namespace zelkora
