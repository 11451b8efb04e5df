/*
 * Reads the two environment keys out of a parsed registry script, works out what restoring one
 * scope would change in a tree, and rebuilds the tree from it. EnvironmentOfScript sorts sections
 * into system and user ScopeValues. PlanRestore matches each script value against the tree's
 * writable variables and its other-type values by folded name. ApplyRestore reruns that plan and,
 * only if it changes anything, rebuilds the tree from the kept variables and the script's values.
 * Names meet through FoldName or SameName throughout, never by exact text.
 */
#include "model/Restore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/TextServices.h"
#include "i18n/Translate.h"
#include "model/ETree.h"
#include "model/VariableNameRules.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kUserComment = u"User: ";

// A later value replaces the earlier one of the same name in place, so a name keeps the slot of
// its first line. present is set even for a section with no values, so an empty section still
// counts as the key.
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

// The writable variables by folded name. A read-only variable comes from
// the process, not the key: a value of its name in the key is a variable
// like any other, its registry twin.
std::unordered_map<std::u16string, const TreeNode*> WritableVariables(const TETree& tree) {
  // emplace keeps the first variable for a folded name; a later variable of that name is not
  // reachable through this map.
  std::unordered_map<std::u16string, const TreeNode*> variables;
  for (const auto& variable : tree.Variables()) {
    if (!tree.GetVariableReadOnly(*variable)) variables.emplace(FoldName(tree.GetVariableName(*variable)), variable.get());
  }
  return variables;
}

// The tree's values of other types by folded name.
std::unordered_map<std::u16string, const RegValue*> OtherTypeValues(const TETree& tree) {
  std::unordered_map<std::u16string, const RegValue*> values;
  for (const RegValue& value : tree.KeyValues()) {
    if (!IsRegTextType(value.type)) values.emplace(FoldName(value.name), &value);
  }
  return values;
}

// What a save would write for the variable: its exact data while it still
// reads as that, else its text.
std::vector<std::uint8_t> BytesOf(const TETree& tree, const TreeNode& variable) {
  std::optional<std::vector<std::uint8_t>> exact = tree.ExactBytes(variable);
  return exact ? std::move(*exact) : EncodeRegText(tree.GetVariableValue(variable));
}

// A variable the script lacks, but only because it could not hold or read it.
bool MayBeUncarried(const ScopeValues& scope, std::u16string_view name) {
  // A name RegScriptHoldsName rejects could never have been written. A name in unreadNames had a
  // line the reader did not take as a value. Either way, its absence from values proves nothing.
  return !RegScriptHoldsName(name) || std::any_of(scope.unreadNames.begin(), scope.unreadNames.end(),
                                                  [&](const std::u16string& unread) { return SameName(unread, name); });
}

}  // namespace

RestoreSource EnvironmentOfScript(const RegScriptContent& content) {
  RestoreSource source;
  // Sections are walked by index because each unread value names its section by index.
  for (std::size_t i = 0; i < content.sections.size(); ++i) {
    const RegScriptSection& section = content.sections[i];
    const bool user = SameName(section.key, kUserScriptKey);
    // A section of any other key gives no scope; its key is listed once in ignored, in the order
    // keys first appear.
    ScopeValues* scope = user ? &source.user : SameName(section.key, kSystemScriptKey) ? &source.system : nullptr;
    if (scope != nullptr) {
      Merge(*scope, section.values);
      // Only this section's unread values are attached. A key that appears in two sections gathers
      // the values of both.
      for (const RegScriptContent::UnreadValue& unread : content.unreadValues) {
        if (unread.section == i) scope->unreadNames.push_back(unread.name);
      }
      // Only the first user section whose comment carries the prefix sets userName; later ones
      // cannot override it.
      if (user && source.userName.empty() && section.comment.starts_with(kUserComment)) {
        source.userName = section.comment.substr(kUserComment.size());
      }
    } else if (std::find(source.ignored.begin(), source.ignored.end(), section.key) == source.ignored.end()) {
      source.ignored.push_back(section.key);
    }
  }
  // The reader's problems follow the ignored keys in the same list.
  source.ignored.insert(source.ignored.end(), content.problems.begin(), content.problems.end());
  return source;
}

std::u16string ForeignUserReason(const RestoreSource& source, std::u16string_view userName) {
  // A formatted reason comes only when the script has a user key that names a user, and that name
  // differs from userName under SameName.
  if (!source.user.present || source.userName.empty() || SameName(source.userName, userName)) return {};
  return FormatText(_(u"The user variables were saved for the user '%s' and are restored only onto that user's "
                      u"variables, not onto those of '%s'"),
                    {source.userName, std::u16string(userName)});
}

ScopeRestore PlanRestore(const TETree& tree, const ScopeValues& scope, RestoreMode mode) {
  ScopeRestore plan;
  // A script without this key yields an empty plan, so nothing is added, removed or changed.
  if (!scope.present) return plan;
  std::vector<VariableChange> added;
  std::vector<VariableChange> changed;
  const auto writable = WritableVariables(tree);
  const auto others = OtherTypeValues(tree);
  // inScript gets every folded name the script holds, including skipped ones. The removal pass
  // below therefore never removes a variable whose name the script carries, even when that value
  // itself is skipped.
  std::unordered_set<std::u16string> inScript;
  for (const RegValue& value : scope.values) {
    const std::u16string folded = FoldName(value.name);
    inScript.insert(folded);
    if (VariableNameProblem(value.name)) {
      plan.skipped.push_back(value.name);
      continue;
    }
    const auto foundVariable = writable.find(folded);
    const TreeNode* variable = foundVariable == writable.end() ? nullptr : foundVariable->second;
    const auto foundOther = others.find(folded);
    const RegValue* other = foundOther == others.end() ? nullptr : foundOther->second;
    // A value of another type over a writable variable is a Replaced change. Where no value of its
    // name exists it is added. Over an existing value of another type it counts only when the
    // RegValue differs, so an identical value adds nothing.
    if (!IsRegTextType(value.type)) {
      if (variable != nullptr) {
        plan.changed.push_back(value.name);
        plan.otherValues.push_back(value);
        const std::vector<std::uint8_t> bytes = BytesOf(tree, *variable);
        changed.push_back({VariableChange::Kind::Replaced, tree.GetVariableName(*variable), value.name,
                           tree.GetVariableValue(*variable), u"", tree.GetVariableType(*variable),
                           TRegDataType::rdString, tree.IsSplitName(value.name), false, bytes.size(), value.bytes.size()});
      } else if (other == nullptr) {
        plan.added.push_back(value.name);
        plan.otherValues.push_back(value);
      } else if (*other != value) {
        plan.changed.push_back(value.name);
        plan.otherValues.push_back(value);
      }
      continue;
    }
    const std::u16string text = DecodeRegText(value.bytes);
    // With no writable variable of that name, the value is added, unless a value of another type
    // holds the name. In that case it is listed as changed and marked overOtherType. Both cases
    // record Kind::Added with empty before-fields.
    if (variable == nullptr) {
      (other != nullptr ? plan.changed : plan.added).push_back(value.name);
      (other != nullptr ? changed : added)
          .push_back({VariableChange::Kind::Added, u"", value.name, u"", text, TRegDataType::rdString,
                      DataTypeOf(value.type), tree.IsSplitName(value.name), other != nullptr, 0, value.bytes.size()});
      continue;
    }
    const std::vector<std::uint8_t> bytes = BytesOf(tree, *variable);
    // The name is compared exactly, not folded, along with the type and the bytes a save would
    // write. A variable that differs only in the case of its name, or only in bytes where the
    // texts agree, still counts as changed.
    if (tree.GetVariableName(*variable) != value.name || tree.GetVariableType(*variable) != DataTypeOf(value.type) ||
        bytes != value.bytes) {
      plan.changed.push_back(value.name);
      changed.push_back({VariableChange::Kind::Changed, tree.GetVariableName(*variable), value.name,
                         tree.GetVariableValue(*variable), text, tree.GetVariableType(*variable),
                         DataTypeOf(value.type), tree.IsSplitName(value.name), false, bytes.size(), value.bytes.size()});
    }
  }
  // This removal pass runs only in Replace mode and skips read-only variables. A writable variable
  // whose folded name the script lacks is removed, unless MayBeUncarried keeps it.
  for (const auto& variable : tree.Variables()) {
    if (mode == RestoreMode::Merge || tree.GetVariableReadOnly(*variable)) continue;
    const std::u16string& name = tree.GetVariableName(*variable);
    if (inScript.contains(FoldName(name))) continue;
    if (MayBeUncarried(scope, name)) {
      plan.kept.push_back(name);
      continue;
    }
    plan.removed.push_back(name);
    const std::size_t bytes = BytesOf(tree, *variable).size();
    plan.changes.push_back({VariableChange::Kind::Removed, name, u"", tree.GetVariableValue(*variable), u"",
                            tree.GetVariableType(*variable), TRegDataType::rdString, tree.IsSplitName(name), false,
                            bytes, 0});
  }
  // Added, removed, changed.
  plan.changes.insert(plan.changes.begin(), added.begin(), added.end());
  // At this point plan.changes holds the removed entries with the added ones inserted in front of
  // them. Appending changed therefore completes the order added, removed, changed.
  plan.changes.insert(plan.changes.end(), changed.begin(), changed.end());
  return plan;
}

void ApplyRestore(TETree& tree, const ScopeValues& scope, RestoreMode mode) {
  // The plan is recomputed from the tree itself. When it changes nothing, the tree is left
  // untouched and never cleared.
  const ScopeRestore plan = PlanRestore(tree, scope, mode);
  if (!plan.ChangesAnything()) return;
  // What the script holds replaces the tree's variable or value of that
  // name; read-only variables and names left out stay.
  std::vector<const RegValue*> restored;
  std::unordered_set<std::u16string> replaced;
  // restored leaves out skipped names. replaced collects the folded names of every restored value
  // and of every removed variable; neither of those may survive the rebuild.
  for (const RegValue& value : scope.values) {
    if (VariableNameProblem(value.name)) continue;
    restored.push_back(&value);
    replaced.insert(FoldName(value.name));
  }
  for (const std::u16string& name : plan.removed) replaced.insert(FoldName(name));

  struct Kept {
    std::u16string name;
    std::u16string value;
    TRegDataType type;
    bool readOnly;
  };
  std::vector<Kept> kept;
  std::unordered_set<std::u16string> expanded;
  std::u16string focusedName;
  // Read-only variables are always kept, and so are writable ones neither restored nor removed,
  // captured before Clear. Expansion is recorded by folded name for every variable, so a replaced
  // variable re-added under the same name opens again.
  for (const auto& variable : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*variable);
    const bool readOnly = tree.GetVariableReadOnly(*variable);
    if (readOnly || !replaced.contains(FoldName(name))) {
      kept.push_back({name, tree.GetVariableValue(*variable), tree.GetVariableType(*variable), readOnly});
    }
    if (variable->IsExpanded()) expanded.insert(FoldName(name));
  }
  // The focus is remembered by the name of the variable that owns the focused node, because Clear
  // discards every node.
  if (const TreeNode* focused = tree.GetFocusedNode()) focusedName = tree.GetVariableName(TETree::GetVariableNode(*focused));

  // Each restored value drops every key value of its name and is appended. Values of other types
  // the script lacks stay where they are.
  std::vector<RegValue> keyValues = tree.KeyValues();
  for (const RegValue* value : restored) {
    std::erase_if(keyValues, [value](const RegValue& known) { return SameName(known.name, value->name); });
    keyValues.push_back(*value);
  }

  TETree::UpdateBatch batch(tree);
  tree.Clear();
  tree.SetKeyValues(std::move(keyValues));
  // Kept variables come back first, in their old order, then the script's string values in script
  // order. Restored values of other types live only in the key values.
  for (const Kept& variable : kept) tree.AddVariable(variable.name, variable.value, variable.type, variable.readOnly);
  for (const RegValue* value : restored) {
    if (IsRegTextType(value->type)) tree.AddVariable(value->name, DecodeRegText(value->bytes), DataTypeOf(value->type), false);
  }
  for (const auto& variable : tree.Variables()) {
    // Variables whose names were not expanded before, including newly added ones, are set
    // collapsed.
    tree.SetExpanded(*variable, expanded.contains(FoldName(tree.GetVariableName(*variable))));
  }
  // The focus falls back to the first node when nothing was focused or FindVariable finds no
  // variable of the remembered name.
  TreeNode* focus = focusedName.empty() ? nullptr : tree.FindVariable(focusedName);
  tree.ActivateNode(focus != nullptr ? focus : tree.GetFirstNode());
}

}  // namespace zelkora
