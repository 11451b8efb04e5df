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
#include <vector>

#include "system/Registry.h"

namespace zelkora {

// A variable of the tree as it is to be stored.
struct DesiredVariable {
  std::u16string name;
  std::uint32_t type = RegType::String;
  std::u16string value;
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
};

struct SavePlan {
  std::vector<SaveChange> changes;
  // The key differs from what was loaded somewhere the plan does not write.
  bool outsideChanges = false;
  // Names a write would put over a value of another type: the save is refused.
  std::vector<std::u16string> otherTypeNames;
  // Names the tree holds twice by the registry's rule: the save is refused.
  std::vector<std::u16string> duplicateNames;

  std::vector<std::u16string> ConflictNames() const;
};

SavePlan PlanSave(std::span<const RegValue> baseline, std::span<const RegValue> current,
                  std::span<const DesiredVariable> desired);

}  // namespace zelkora
