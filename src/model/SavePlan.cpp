#include "model/SavePlan.h"

#include <unordered_map>
#include <unordered_set>

#include "base/TextServices.h"
#include "model/VariableNameRules.h"

namespace zelkora {
namespace {

// Values by their folded name: the registry holds at most one per name.
using ValueIndex = std::unordered_map<std::u16string, const RegValue*>;

ValueIndex IndexOf(std::span<const RegValue> values) {
  ValueIndex index;
  index.reserve(values.size());
  for (const RegValue& value : values) index.emplace(FoldName(value.name), &value);
  return index;
}

const RegValue* Find(const ValueIndex& index, const std::u16string& folded) {
  const auto found = index.find(folded);
  return found == index.end() ? nullptr : found->second;
}

// Both missing, or both present with the same spelling, type and bytes.
bool SameStored(const RegValue* a, const RegValue* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

bool Unchanged(const RegValue* stored, const DesiredVariable& variable) {
  if (stored == nullptr || stored->name != variable.name || stored->type != variable.type) return false;
  return variable.bytes ? stored->bytes == *variable.bytes : DecodeRegText(stored->bytes) == variable.value;
}

}  // namespace

std::vector<std::u16string> SavePlan::ConflictNames() const {
  std::vector<std::u16string> names;
  for (const SaveChange& change : changes) {
    if (change.conflict) names.push_back(change.name);
  }
  return names;
}

std::vector<ConflictSeen> SavePlan::Conflicts() const {
  std::vector<ConflictSeen> seen;
  for (const SaveChange& change : changes) {
    if (change.conflict) seen.push_back({FoldName(change.name), change.present});
  }
  return seen;
}

bool SavePlan::StillMatches(std::span<const RegValue> now) const {
  const ValueIndex index = IndexOf(now);
  for (const SaveChange& change : changes) {
    const RegValue* planned = change.present ? &*change.present : nullptr;
    if (!SameStored(Find(index, FoldName(change.name)), planned)) return false;
  }
  return true;
}

bool SavePlan::KeptWhenTheirs(std::size_t index) const {
  const SaveChange& change = changes[index];
  return change.conflict || (change.partner && changes[*change.partner].conflict);
}

SavePlan PlanSave(std::span<const RegValue> baseline, std::span<const RegValue> current,
                  std::span<const DesiredVariable> desired, const std::unordered_set<std::u16string>& askAgain) {
  const ValueIndex base = IndexOf(baseline);
  const ValueIndex now = IndexOf(current);
  SavePlan plan;
  std::unordered_set<std::u16string> planned;
  std::unordered_set<std::u16string> wanted;
  // Writes of renamed variables: change index, folded old name.
  std::vector<std::pair<std::size_t, std::u16string>> renames;
  std::unordered_set<std::u16string> otherTypes;
  for (const DesiredVariable& variable : desired) {
    if (!IsRegTextType(variable.type)) otherTypes.insert(FoldName(variable.name));
  }

  for (const DesiredVariable& variable : desired) {
    std::u16string folded = FoldName(variable.name);
    const bool text = IsRegTextType(variable.type);
    if (text && otherTypes.contains(folded)) {
      plan.otherTypeNames.push_back(variable.name);
      continue;
    }
    if (!wanted.insert(folded).second) {
      plan.duplicateNames.push_back(variable.name);
      continue;
    }
    const RegValue* stored = Find(base, folded);
    if (Unchanged(stored, variable)) continue;
    if (VariableNameProblem(variable.name)) {
      plan.invalidNames.push_back(variable.name);
      continue;
    }
    const RegValue* present = Find(now, folded);
    // A value of another type the tree no longer holds (a restore wrote it)
    // is written over; one another program wrote meanwhile never is.
    if (text && present != nullptr && !IsRegTextType(present->type) && !SameStored(stored, present)) {
      plan.otherTypeNames.push_back(variable.name);
      continue;
    }
    SaveChange change{SaveChange::Kind::Write, variable.name, variable.type, variable.value, std::nullopt, false,
                      std::nullopt, std::nullopt, variable.bytes};
    if (present != nullptr && present->name != variable.name) change.storedSpelling = present->name;
    change.conflict = !SameStored(stored, present) || askAgain.contains(folded);
    if (present != nullptr) change.present = *present;
    if (!variable.storedName.empty() && !SameName(variable.storedName, variable.name)) {
      renames.emplace_back(plan.changes.size(), FoldName(variable.storedName));
    }
    plan.changes.push_back(std::move(change));
    planned.insert(std::move(folded));
  }

  // What the tree no longer holds: a deleted variable, or a value of
  // another type that an undone restore had written.
  for (const RegValue& stored : baseline) {
    std::u16string folded = FoldName(stored.name);
    if (wanted.contains(folded)) continue;
    const RegValue* present = Find(now, folded);
    planned.insert(folded);
    // Gone already, or a variable replaced by a value of another type:
    // nothing to delete.
    if (present == nullptr || (IsRegTextType(stored.type) && !IsRegTextType(present->type))) {
      plan.settled.push_back(stored.name);
      continue;
    }
    SaveChange change{SaveChange::Kind::Delete, present->name, present->type, u"", std::nullopt, false, std::nullopt,
                      std::nullopt, std::nullopt};
    change.conflict = !SameStored(&stored, present) || askAgain.contains(folded);
    change.present = *present;
    plan.changes.push_back(std::move(change));
  }

  std::unordered_map<std::u16string, std::size_t> deletes;
  for (std::size_t i = 0; i < plan.changes.size(); ++i) {
    if (plan.changes[i].kind == SaveChange::Kind::Delete) deletes.emplace(FoldName(plan.changes[i].name), i);
  }
  for (const auto& [write, oldName] : renames) {
    const auto found = deletes.find(oldName);
    if (found == deletes.end() || plan.changes[found->second].partner) continue;
    plan.changes[found->second].partner = write;
    plan.changes[write].partner = found->second;
  }

  for (const RegValue& value : current) {
    const std::u16string folded = FoldName(value.name);
    if (planned.contains(folded)) continue;
    if (!SameStored(Find(base, folded), &value)) plan.outsideChanges = true;
  }
  for (const RegValue& stored : baseline) {
    const std::u16string folded = FoldName(stored.name);
    if (!planned.contains(folded) && Find(now, folded) == nullptr) plan.outsideChanges = true;
  }
  return plan;
}

}  // namespace zelkora
