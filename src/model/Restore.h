#pragma once
// Putting a registry script's variables back into a tree: what the script
// holds for the two environment keys, what restoring it would change in a
// tree, and the change itself (without undo: the editor records the step).
//
// A restore writes what the script says, byte for byte, or nothing. Each
// value the script holds replaces what the key holds under its name,
// whatever the types: a string value becomes a variable (its exact data kept
// for the save, see TETree::KeyValues), a value of another type takes the
// place of a variable of its name. Replacing (the window's Restore, and
// --import --replace) also removes the variables the script lacks; merging
// (--import) removes nothing. Values of other types the script lacks stay.
// Read-only variables stay as they are; a value of their name in the key is
// restored like any other. A variable the script may have failed to carry
// is never removed, and a name Windows cannot carry is never restored.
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
  // Values the script deletes, which the restore leaves out.
  std::vector<std::u16string> unreadNames;
};

struct RestoreSource {
  ScopeValues system;
  ScopeValues user;
  // Whose variables the user key holds, as the comment above it names them
  // ("; User: bob", as a backup and the save history write it); empty when
  // it names nobody.
  std::u16string userName;
  // Keys of the script outside the two, and the lines the reader left out.
  std::vector<std::u16string> ignored;
};

// Precondition: `content` is recognised and not malformed.
RestoreSource EnvironmentOfScript(const RegScriptContent& content);

// Why the script's user variables must not go onto those of `userName`
// (another user's save); empty when they may.
std::u16string ForeignUserReason(const RestoreSource& source, std::u16string_view userName);

enum class RestoreMode : std::uint8_t {
  Replace,  // the scope becomes the script's: variables it lacks go
  Merge,    // only the values the script holds are written
};

// One variable a restore adds, removes or changes: what it is now and what
// it is after restoring.
struct VariableChange {
  // Replaced: a value of another type takes the variable's place.
  enum class Kind : std::uint8_t { Added, Removed, Changed, Replaced };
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
  // Added or Changed in place of a value of another type.
  bool overOtherType = false;
  // The bytes the registry holds, or would receive, before and after: they
  // differ where the texts alone do not (an embedded NUL, an odd length).
  std::size_t bytesBefore = 0;
  std::size_t bytesAfter = 0;
};

// What restoring one scope would change, by name.
struct ScopeRestore {
  // Variables and values of other types the key gains, those it loses, and
  // those that take another value or type (a variable a value of another
  // type replaces is among these).
  std::vector<std::u16string> added;
  std::vector<std::u16string> removed;
  std::vector<std::u16string> changed;
  // The values of other types among added and changed.
  std::vector<RegValue> otherValues;
  // Names Windows cannot carry: left out.
  std::vector<std::u16string> skipped;
  // Variables the script lacks but may not have been able to hold (a name
  // it cannot write, a line deleting it): kept as they are.
  std::vector<std::u16string> kept;
  // The variables of added, removed and changed, in that order, with their
  // values.
  std::vector<VariableChange> changes;

  bool ChangesAnything() const { return !added.empty() || !removed.empty() || !changed.empty(); }
};

ScopeRestore PlanRestore(const TETree& tree, const ScopeValues& scope, RestoreMode mode = RestoreMode::Replace);
// Makes the tree what PlanRestore says, keeping the expanded state of the
// variables that stay.
void ApplyRestore(TETree& tree, const ScopeValues& scope, RestoreMode mode = RestoreMode::Replace);

}  // namespace zelkora
