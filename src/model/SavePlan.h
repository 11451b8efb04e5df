#pragma once
// What a save writes: the difference between the key as it was loaded (or
// last saved) and the tree now, checked against the key as it is now.
//
// A variable the user did not add, change, rename or delete is not part of
// the plan, so it keeps its stored bytes (an embedded NUL, an odd length, a
// missing terminator) and any change another program made to it. Names are
// matched by the registry's rule (SameName).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "system/Registry.h"

namespace zelkora {

// A variable of the tree as it is to be stored, or a value of another type
// the key is to hold.
struct DesiredVariable {
  std::u16string name;
  std::uint32_t type = RegType::String;
  std::u16string value;
  // The name it has in the key as loaded or last saved; empty for none.
  std::u16string storedName;
  // The exact data to store, of any type; nullopt: `value` as text of `type`.
  std::optional<std::vector<std::uint8_t>> bytes;
};

struct SaveChange {
  enum class Kind : std::uint8_t { Write, Delete };
  Kind kind = Kind::Write;
  std::u16string name;  // the exact spelling to write, or the stored one to delete
  std::uint32_t type = RegType::String;
  std::u16string value;
  // Write: the stored spelling when it differs from `name` in letter case
  // only; the registry keeps an old spelling on rewrite.
  std::optional<std::u16string> storedSpelling;
  // Another program changed, added or removed this value since it was loaded.
  bool conflict = false;
  // What the key holds under the name now; nullopt for nothing.
  std::optional<RegValue> present;
  // A rename is two changes, the new name's write and the old name's
  // delete: each names the other here, and both are made or neither.
  std::optional<std::size_t> partner;
  // Write: the exact data (DesiredVariable::bytes) instead of `value`.
  std::optional<std::vector<std::uint8_t>> bytes;
};

// A conflict as the user was asked about it: a name, and what the key held
// under it then.
struct ConflictSeen {
  std::u16string name;
  std::optional<RegValue> present;
  bool operator==(const ConflictSeen&) const = default;
};

struct SavePlan {
  std::vector<SaveChange> changes;
  // The key differs from what was loaded somewhere the plan does not write.
  bool outsideChanges = false;
  // Names a string would be written under while a value of another type is
  // to keep them, or that another program gave such a value meanwhile: the
  // save is refused.
  std::vector<std::u16string> otherTypeNames;
  // Names the tree holds twice by the registry's rule: the save is refused.
  std::vector<std::u16string> duplicateNames;
  // Changed variables whose names Windows cannot carry: the save is refused.
  std::vector<std::u16string> invalidNames;
  // Variables deleted in the tree that the key no longer holds as strings:
  // nothing to write, and nothing of the tree's is stored under the name any
  // more. A value of another type that another program put there is theirs,
  // never taken for the tree's.
  std::vector<std::u16string> settled;

  std::vector<std::u16string> ConflictNames() const;
  std::vector<ConflictSeen> Conflicts() const;
  // Something to write, or something that keeps the save from writing.
  bool DiffersFromStored() const {
    return !changes.empty() || !otherTypeNames.empty() || !duplicateNames.empty() || !invalidNames.empty();
  }
  // The key (`now`) still holds, under every name the plan writes or
  // deletes, what it held when the plan was made: nothing another program
  // wrote since would be overwritten unseen.
  bool StillMatches(std::span<const RegValue> now) const;
  // Whether the change is left out when conflicts are kept as they are:
  // it conflicts, or its rename partner does.
  bool KeptWhenTheirs(std::size_t index) const;
};

// `askAgain`: folded names whose write or delete counts as a conflict even
// where the key still holds the baseline (the user kept another program's
// value there before).
SavePlan PlanSave(std::span<const RegValue> baseline, std::span<const RegValue> current,
                  std::span<const DesiredVariable> desired, const std::unordered_set<std::u16string>& askAgain = {});

}  // namespace zelkora
