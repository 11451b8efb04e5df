// Loads arbitrary values (any type, size, NULs, odd lengths, look-alike
// names) from the in-memory registry, applies a few random edits, saves,
// and checks that every value the edits did not touch is byte for byte
// what it was, that a refused save wrote nothing, and that what was
// written reads back as the tree shows it, element by element.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "base/TextServices.h"
#include "model/ValueList.h"
#include "settings/Exclusions.h"

namespace {

using namespace zelkora;

// Every value in a run is stored under this one root and key, and both the seeding loop and
// Everything read it back from there.
constexpr RegRoot kRoot = RegRoot::CurrentUser;
constexpr std::u16string_view kKey = u"\\Environment";

void Require(bool condition) {
  if (!condition) std::abort();
}

// Short names over letters that fold in different ways, so that names
// collide by one rule and not by another.
std::u16string Name(FuzzedDataProvider& input) {
  // Each unit costs one pick from the input, and lengths run from 0 to 4, so empty names and names
  // holding NUL, ";", a quote or a soft hyphen all reach the registry.
  static constexpr char16_t kUnits[] = {u'a', u'A', u'b', u'B', u'\u00DF', u'\u0131', u'I', u'i',
                                        u'\u00E9', u'\u00C9', u';', u'"', u' ', u'%', u'\u00AD', u'\0'};
  std::u16string name;
  // A length of 0 gives an empty name; the seeding loop stores such a name, while the add edit
  // refuses it.
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 4);
  for (std::size_t i = 0; i < length; ++i) name.push_back(input.PickValueInArray(kUnits));
  return name;
}

std::u16string Text(FuzzedDataProvider& input) {
  // Up to 12 units drawn from separators, quotes, "%", backslash and a combining mark, so entered
  // text can split, quote or escape in any way.
  static constexpr char16_t kUnits[] = {u'a', u';', u'"', u'%', u'\\', u' ', u'\u0301', u'\u00DF'};
  std::u16string text;
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 12);
  for (std::size_t i = 0; i < length; ++i) text.push_back(input.PickValueInArray(kUnits));
  return text;
}

// One registry value as raw type and bytes, so the checks compare exact bytes rather than decoded
// text.
struct Stored {
  std::u16string name;
  RawRegValue raw;
};

// Dereferences GetRaw unchecked, so every name GetValueNames lists must also be readable as a raw
// value.
std::vector<Stored> Everything(const MemoryRegistry& registry) {
  std::vector<Stored> values;
  for (std::u16string& name : registry.GetValueNames(kRoot, kKey)) {
    RawRegValue raw = *registry.GetRaw(kRoot, kKey, name);
    values.push_back({std::move(name), std::move(raw)});
  }
  return values;
}

// Returns null when there are no variables, which every edit case tests first; only then is the
// range 0..size-1 valid.
TreeNode* PickVariable(FuzzedDataProvider& input, const TETree& tree) {
  if (tree.Variables().empty()) return nullptr;
  return tree.Variables()[input.ConsumeIntegralInRange<std::size_t>(0, tree.Variables().size() - 1)].get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  MemoryRegistry registry;
  registry.CreateKey(kRoot, kKey);
  // Up to 8 values of type 0 to 11 with 0 to 24 bytes, so text types with an odd byte count,
  // non-text types and names that repeat or fold alike all occur.
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string name = Name(input);
    const std::uint32_t type = input.ConsumeIntegralInRange<std::uint32_t>(0, 11);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 24));
    registry.SetRaw(kRoot, kKey, name, type, bytes);
  }

  testing::FakeFileSystem fileSystem;
  testing::ScriptedPrompts prompts;
  TExclusions exclusions;
  TETree tree({registry, fileSystem, prompts}, nullptr);
  tree.SetExclusions(&exclusions);
  tree.LoadFromRegistry(kRoot, kKey);
  // Taken after the load, so it records what the registry held, whatever the tree shows.
  const std::vector<Stored> before = Everything(registry);

  // Names any edit may change; a rename adds both the old and the new name, and isTouched matches
  // them by SameName.
  std::vector<std::u16string> touched;
  const std::size_t edits = input.ConsumeIntegralInRange<std::size_t>(1, 4);
  // The loop stops once the input is spent, so later edits cannot all land on the minimum choice
  // of an exhausted provider.
  for (std::size_t i = 0; i < edits && input.remaining_bytes() > 0; ++i) {
    TreeNode* variable = PickVariable(input, tree);
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0:
        if (variable == nullptr || variable->Children().empty()) break;
        touched.push_back(tree.GetVariableName(*variable));
        tree.ActivateNode(variable->Children().front().get());
        tree.SetElement(Text(input));
        break;
      case 1:
        if (variable == nullptr) break;
        touched.push_back(tree.GetVariableName(*variable));
        tree.ActivateNode(variable);
        tree.DeleteSelectedNodes();
        break;
      case 2: {
        if (variable == nullptr) break;
        const std::u16string newName = Name(input);
        touched.push_back(tree.GetVariableName(*variable));
        touched.push_back(newName);
        // Both names go into touched: the old one loses its value and the new one gains it.
        tree.AcceptEdit(*variable, newName);
        break;
      }
      case 3: {
        const std::u16string name = Name(input);
        // Only a new, non-empty name is added, so this edit never overwrites a variable.
        if (name.empty() || tree.IsExist(name)) break;
        touched.push_back(name);
        tree.UndoableAddVariable(name, Text(input), TRegDataType::rdExpandString, false);
        break;
      }
      case 4:
        if (variable == nullptr) break;
        touched.push_back(tree.GetVariableName(*variable));
        tree.ActivateNode(variable);
        tree.UndoableChangeType();
        break;
      default:
        // Re-splitting under another exclusion rule changes no value.
        if (variable == nullptr) break;
        // Toggling an exclusion adds nothing to touched, so the checks after the save require this
        // variable's bytes to be unchanged.
        if (exclusions.ContainsKey(tree.GetVariableName(*variable))) {
          exclusions.Remove(tree.GetVariableName(*variable));
        } else {
          exclusions.Add(tree.GetVariableName(*variable), input.ConsumeBool(), true);
        }
        break;
    }
  }

  // Folding-aware: an edit under one spelling covers every stored name that SameName matches with
  // it.
  const auto isTouched = [&](std::u16string_view name) {
    for (const std::u16string& t : touched) {
      if (SameName(t, name)) return true;
    }
    return false;
  };

  bool refused = false;
  try {
    tree.SaveToRegistry();
  } catch (const TreeSaveError&) {
    refused = true;
  } catch (const RegistryError&) {
    // Only TreeSaveError counts as a refusal; a RegistryError from the double aborts the run.
    std::abort();  // the double refuses nothing the save may write
  }

  const std::vector<Stored> after = Everything(registry);
  if (refused) {
    // A refused save must leave the registry unwritten, as counted by the double.
    Require(registry.WriteCount() == 0);
    return 0;
  }
  for (const Stored& old : before) {
    // A touched text value may change; an untouched value, or a touched one of a non-text type,
    // must keep its type and bytes exactly.
    if (isTouched(old.name) && IsRegTextType(old.raw.type)) continue;
    const std::optional<RawRegValue> now = registry.GetRaw(kRoot, kKey, old.name);
    Require(now.has_value() && now->type == old.raw.type && now->bytes == old.raw.bytes);
  }
  for (const auto& variable : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*variable);
    if (!isTouched(name)) continue;
    // Comparing an empty optional with the tree's text fails, so each touched variable must exist
    // as text; that also makes the later *text valid.
    const std::optional<std::u16string> text = registry.GetText(kRoot, kKey, name);
    Require(text == tree.GetVariableValue(*variable));
    // A reload shows the elements the tree showed: nothing entered joins
    // or splits them.
    if (!tree.IsSplitName(name)) continue;
    // For split names, splitting the saved text must give back the tree's children one for one.
    std::vector<std::u16string> reloaded;
    SplitValue(*text, reloaded);
    std::vector<std::u16string> shown;
    for (const auto& element : variable->Children()) shown.push_back(tree.GetElement(*element));
    Require(reloaded == shown);
  }
  return 0;
}
