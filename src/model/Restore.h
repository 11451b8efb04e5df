#pragma once
// Putting a registry script's variables back into a tree: what the script
// holds for the two environment keys, what restoring it would change in a
// tree, and the change itself (without undo: the editor records the step).
//
// A scope the script has a key for becomes exactly its string values: a
// variable it lacks goes, one it has is added or takes its value, type and
// spelling. Read-only variables stay as they are; a value of their name in
// the key is restored like any other. A variable the script may have failed
// to carry stays as it is too. Values of other types cannot live in a tree:
// they are carried to the next save, which writes each only where the key
// has no value of that name. A name Windows cannot carry is never restored.
#include <cstdint>
#include <string>
#include <vector>

#include "model/NodeInfo.h"
#include "system/RegScriptReader.h"
#include "system/Registry.h"

namespace zelkora {

class TETree;

// The script keys of the two scopes.
constexpr std::u16string_view kUserScriptKey = u"HKEY_CURRENT_USER\\Environment";
constexpr std::u16string_view kSystemScriptKey =
    u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

struct ScopeValues {
  bool present = false;  // the script has the key
  // By name (the registry's rule), the last line of a name wins, as in an
  // import; in the order the names first appear.
  std::vector<RegValue> values;
  // Values the script may hold but the reader left out: by name, and
  // whether a line of an unknown name was left out.
  std::vector<std::u16string> unreadNames;
  bool unreadUnnamed = false;
};

struct RestoreSource {
  ScopeValues system;
  ScopeValues user;
  // Keys of the script outside the two, and the lines the reader left out.
  std::vector<std::u16string> ignored;
};

RestoreSource EnvironmentOfScript(const RegScriptContent& content);

// One variable a restore adds, removes or changes: what it is now and what
// it is after restoring.
struct VariableChange {
  enum class Kind : std::uint8_t { Added, Removed, Changed };
  Kind kind{};
  std::u16string nameBefore;  // empty for Added
  std::u16string nameAfter;   // empty for Removed
  std::u16string valueBefore;
  std::u16string valueAfter;
  TRegDataType typeBefore = TRegDataType::rdString;
  TRegDataType typeAfter = TRegDataType::rdString;
  // The variable's value is split into elements: its change reads best
  // element by element (ElementDifference).
  bool split = false;
};

// What restoring one scope would change, by variable name.
struct ScopeRestore {
  std::vector<std::u16string> added;
  std::vector<std::u16string> removed;
  std::vector<std::u16string> changed;
  // Values of other types to write at the next save.
  std::vector<RegValue> otherValues;
  // Names left out: a value of another type has the name, or Windows
  // cannot carry it.
  std::vector<std::u16string> skipped;
  // Variables the script lacks but may not have been able to hold (a name
  // it cannot write, a line the reader left out): kept as they are.
  std::vector<std::u16string> kept;
  // Each name of added, removed and changed in that order, with its values.
  std::vector<VariableChange> changes;

  bool ChangesTree() const { return !added.empty() || !removed.empty() || !changed.empty(); }
};

ScopeRestore PlanRestore(const TETree& tree, const ScopeValues& scope);
// Makes the tree's writable variables those of `scope` (see PlanRestore),
// keeping the expanded state of the variables that stay.
void ApplyRestore(TETree& tree, const ScopeValues& scope);

}  // namespace zelkora
