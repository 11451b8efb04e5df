#include "model/Restore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/ETree.h"
#include "base/TextServices.h"
#include "model/VariableNameRules.h"

namespace zelkora {
namespace {

void Merge(ScopeValues& scope, const std::vector<RegValue>& values) {
  scope.present = true;
  for (const RegValue& value : values) {
    const auto same = std::find_if(scope.values.begin(), scope.values.end(),
                                   [&](const RegValue& known) { return SameName(known.name, value.name); });
    if (same == scope.values.end()) {
      scope.values.push_back(value);
    } else {
      *same = value;
    }
  }
}

TRegDataType DataTypeOf(std::uint32_t type) {
  return type == RegType::String ? TRegDataType::rdString : TRegDataType::rdExpandString;
}

const RegValue* FindStored(const TETree& tree, std::u16string_view name) {
  const auto& stored = tree.StoredValues();
  const auto found = std::find_if(stored.begin(), stored.end(), [&](const RegValue& value) { return SameName(value.name, name); });
  return found == stored.end() ? nullptr : &*found;
}

// The folded names of the scope's string values.
std::unordered_set<std::u16string> TextNames(const ScopeValues& scope) {
  std::unordered_set<std::u16string> names;
  for (const RegValue& value : scope.values) {
    if (IsRegTextType(value.type)) names.insert(FoldName(value.name));
  }
  return names;
}

// The writable variables by folded name. A read-only variable comes from
// the process, not the key: a value of its name in the key is a variable
// like any other, its registry twin.
std::unordered_map<std::u16string, const TreeNode*> WritableVariables(const TETree& tree) {
  std::unordered_map<std::u16string, const TreeNode*> variables;
  for (const auto& variable : tree.Variables()) {
    if (!tree.GetVariableReadOnly(*variable)) variables.emplace(FoldName(tree.GetVariableName(*variable)), variable.get());
  }
  return variables;
}

// A string value the restore leaves out: a value of another type has its
// name in the key, or Windows cannot carry the name.
bool LeftOut(const TETree& tree, const RegValue& value) {
  return tree.HasOtherTypeValue(value.name) || VariableNameProblem(value.name).has_value();
}

// A variable the script lacks, but only because it could not hold or read it.
bool MayBeUncarried(const ScopeValues& scope, std::u16string_view name) {
  return scope.unreadUnnamed || !RegScriptHoldsName(name) ||
         std::any_of(scope.unreadNames.begin(), scope.unreadNames.end(),
                     [&](const std::u16string& unread) { return SameName(unread, name); });
}

}  // namespace

RestoreSource EnvironmentOfScript(const RegScriptContent& content) {
  RestoreSource source;
  for (std::size_t i = 0; i < content.sections.size(); ++i) {
    const RegScriptSection& section = content.sections[i];
    ScopeValues* scope = SameName(section.key, kUserScriptKey)     ? &source.user
                         : SameName(section.key, kSystemScriptKey) ? &source.system
                                                                   : nullptr;
    if (scope != nullptr) {
      Merge(*scope, section.values);
      for (const RegScriptContent::UnreadValue& unread : content.unreadValues) {
        if (unread.section != i) continue;
        if (unread.name) {
          scope->unreadNames.push_back(*unread.name);
        } else {
          scope->unreadUnnamed = true;
        }
      }
    } else if (std::find(source.ignored.begin(), source.ignored.end(), section.key) == source.ignored.end()) {
      source.ignored.push_back(section.key);
    }
  }
  source.ignored.insert(source.ignored.end(), content.problems.begin(), content.problems.end());
  return source;
}

ScopeRestore PlanRestore(const TETree& tree, const ScopeValues& scope) {
  ScopeRestore plan;
  if (!scope.present) return plan;
  std::vector<VariableChange> added;
  std::vector<VariableChange> changed;
  const auto writable = WritableVariables(tree);
  for (const RegValue& value : scope.values) {
    if (!IsRegTextType(value.type)) {
      const RegValue* stored = FindStored(tree, value.name);
      if (VariableNameProblem(value.name)) {
        plan.skipped.push_back(value.name);
      } else if (stored == nullptr) {
        plan.otherValues.push_back(value);
      } else if (*stored != value) {
        plan.skipped.push_back(value.name);
      }
      continue;
    }
    const auto found = writable.find(FoldName(value.name));
    const TreeNode* variable = found == writable.end() ? nullptr : found->second;
    if (LeftOut(tree, value)) {
      plan.skipped.push_back(value.name);
    } else if (variable == nullptr) {
      plan.added.push_back(value.name);
      added.push_back({VariableChange::Kind::Added, u"", value.name, u"", DecodeRegText(value.bytes),
                       TRegDataType::rdString, DataTypeOf(value.type), tree.IsSplitName(value.name)});
    } else if (tree.GetVariableName(*variable) != value.name || tree.GetVariableType(*variable) != DataTypeOf(value.type) ||
               tree.GetVariableValue(*variable) != DecodeRegText(value.bytes)) {
      plan.changed.push_back(value.name);
      changed.push_back({VariableChange::Kind::Changed, tree.GetVariableName(*variable), value.name,
                         tree.GetVariableValue(*variable), DecodeRegText(value.bytes), tree.GetVariableType(*variable),
                         DataTypeOf(value.type), tree.IsSplitName(value.name)});
    }
  }
  const auto inScript = TextNames(scope);
  for (const auto& variable : tree.Variables()) {
    if (tree.GetVariableReadOnly(*variable)) continue;
    const std::u16string& name = tree.GetVariableName(*variable);
    if (inScript.contains(FoldName(name))) continue;
    if (MayBeUncarried(scope, name)) {
      plan.kept.push_back(name);
      continue;
    }
    plan.removed.push_back(name);
    plan.changes.push_back({VariableChange::Kind::Removed, name, u"", tree.GetVariableValue(*variable), u"",
                            tree.GetVariableType(*variable), TRegDataType::rdString, tree.IsSplitName(name)});
  }
  // Added, removed, changed.
  plan.changes.insert(plan.changes.begin(), added.begin(), added.end());
  plan.changes.insert(plan.changes.end(), changed.begin(), changed.end());
  return plan;
}

void ApplyRestore(TETree& tree, const ScopeValues& scope) {
  if (!scope.present) return;
  struct Kept {
    std::u16string name;
    std::u16string value;
    TRegDataType type;
    bool readOnly;
  };
  // Read-only variables stay, and so does a variable the script has but
  // the restore leaves out, or one it may have failed to carry.
  std::vector<Kept> kept;
  std::unordered_set<std::u16string> expanded;
  std::u16string focusedName;
  std::unordered_set<std::u16string> leftOut;
  for (const RegValue& value : scope.values) {
    if (IsRegTextType(value.type) && LeftOut(tree, value)) leftOut.insert(FoldName(value.name));
  }
  const auto inScript = TextNames(scope);
  for (const auto& variable : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*variable);
    const bool readOnly = tree.GetVariableReadOnly(*variable);
    const std::u16string folded = FoldName(name);
    if (readOnly || leftOut.contains(folded) || (!inScript.contains(folded) && MayBeUncarried(scope, name))) {
      kept.push_back({name, tree.GetVariableValue(*variable), tree.GetVariableType(*variable), readOnly});
    }
    if (variable->IsExpanded()) expanded.insert(FoldName(name));
  }
  if (const TreeNode* focused = tree.GetFocusedNode()) focusedName = tree.GetVariableName(TETree::GetVariableNode(*focused));

  TETree::UpdateBatch batch(tree);
  std::vector<const RegValue*> restored;
  for (const RegValue& value : scope.values) {
    if (IsRegTextType(value.type) && !LeftOut(tree, value)) restored.push_back(&value);
  }
  tree.Clear();
  for (const Kept& variable : kept) tree.AddVariable(variable.name, variable.value, variable.type, variable.readOnly);
  for (const RegValue* value : restored) {
    tree.AddVariable(value->name, DecodeRegText(value->bytes), DataTypeOf(value->type), false);
  }
  for (const auto& variable : tree.Variables()) {
    tree.SetExpanded(*variable, expanded.contains(FoldName(tree.GetVariableName(*variable))));
  }
  TreeNode* focus = focusedName.empty() ? nullptr : tree.FindVariable(focusedName);
  tree.ActivateNode(focus != nullptr ? focus : tree.GetFirstNode());
}

}  // namespace zelkora
