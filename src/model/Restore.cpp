#include "model/Restore.h"

#include <algorithm>
#include <unordered_set>

#include "model/ETree.h"
#include "model/TextServices.h"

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

bool HasTextValue(const ScopeValues& scope, std::u16string_view name) {
  return std::any_of(scope.values.begin(), scope.values.end(), [&](const RegValue& value) {
    return IsRegTextType(value.type) && SameName(value.name, name);
  });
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
  for (const RegValue& value : scope.values) {
    const TNode* variable = tree.FindVariable(value.name);
    if (!IsRegTextType(value.type)) {
      const RegValue* stored = FindStored(tree, value.name);
      if (stored == nullptr && (variable == nullptr || !tree.GetVariableReadOnly(*variable))) {
        plan.otherValues.push_back(value);
      } else if (stored == nullptr || *stored != value) {
        plan.skipped.push_back(value.name);
      }
      continue;
    }
    if ((variable != nullptr && tree.GetVariableReadOnly(*variable)) || tree.HasOtherTypeValue(value.name)) {
      plan.skipped.push_back(value.name);
    } else if (variable == nullptr) {
      plan.added.push_back(value.name);
    } else if (tree.GetVariableName(*variable) != value.name || tree.GetVariableType(*variable) != DataTypeOf(value.type) ||
               tree.GetVariableValue(*variable) != DecodeRegText(value.bytes)) {
      plan.changed.push_back(value.name);
    }
  }
  for (const auto& variable : tree.Variables()) {
    if (tree.GetVariableReadOnly(*variable)) continue;
    const std::u16string& name = tree.GetVariableName(*variable);
    if (!HasTextValue(scope, name)) (MayBeUncarried(scope, name) ? plan.kept : plan.removed).push_back(name);
  }
  return plan;
}

void ApplyRestore(TETree& tree, const ScopeValues& scope) {
  if (!scope.present) return;
  struct Kept {
    std::u16string name;
    std::u16string value;
    TRegDataType type;
  };
  std::vector<Kept> readOnly;
  std::vector<Kept> uncarried;
  std::unordered_set<std::u16string> expanded;
  std::u16string focusedName;
  for (const auto& variable : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*variable);
    if (tree.GetVariableReadOnly(*variable)) {
      readOnly.push_back({name, tree.GetVariableValue(*variable), tree.GetVariableType(*variable)});
    } else if (!HasTextValue(scope, name) && MayBeUncarried(scope, name)) {
      uncarried.push_back({name, tree.GetVariableValue(*variable), tree.GetVariableType(*variable)});
    }
    if (variable->IsExpanded()) expanded.insert(FoldName(name));
  }
  if (const TNode* focused = tree.GetFocusedNode()) focusedName = tree.GetVariableName(TETree::GetVariableNode(*focused));

  TETree::UpdateBatch batch(tree);
  std::vector<const RegValue*> restored;
  for (const RegValue& value : scope.values) {
    if (!IsRegTextType(value.type) || tree.HasOtherTypeValue(value.name)) continue;
    const bool shadowed = std::any_of(readOnly.begin(), readOnly.end(),
                                      [&](const Kept& kept) { return SameName(kept.name, value.name); });
    if (!shadowed) restored.push_back(&value);
  }
  tree.Clear();
  for (const Kept& kept : readOnly) tree.AddVariable(kept.name, kept.value, kept.type, true);
  for (const RegValue* value : restored) {
    tree.AddVariable(value->name, DecodeRegText(value->bytes), DataTypeOf(value->type), false);
  }
  for (const Kept& kept : uncarried) tree.AddVariable(kept.name, kept.value, kept.type, false);
  for (const auto& variable : tree.Variables()) {
    tree.SetExpanded(*variable, expanded.contains(FoldName(tree.GetVariableName(*variable))));
  }
  TNode* focus = focusedName.empty() ? nullptr : tree.FindVariable(focusedName);
  tree.ActivateNode(focus != nullptr ? focus : tree.GetFirstNode());
}

}  // namespace zelkora
