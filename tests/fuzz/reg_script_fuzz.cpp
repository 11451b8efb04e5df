// Reads arbitrary bytes as a registry script and checks what the restore
// relies on: the reader never fails on content, and a script it refuses
// carries nothing; what it read, written again by the backup's writer, reads
// back the same, but for the names the writer reports it cannot hold; and a
// restore of what it read into a tree, replacing or merging, never removes a
// value the script holds or may have failed to carry (merging none at all),
// leaves the tree holding each value of the script, and so that planning the
// same restore again changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptCodePages.h"
#include "doubles/ScriptedPrompts.h"
#include "model/ETree.h"
#include "model/Restore.h"
#include "base/TextServices.h"
#include "settings/Exclusions.h"
#include "system/RegScript.h"
#include "system/RegScriptReader.h"

namespace {

using zelkora::RegValue;
using zelkora::SameName;
using zelkora::testing::FromLatin1;
using zelkora::testing::ToLatin1;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Contains(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::u16string& known) { return SameName(known, name); });
}

bool HasValue(const zelkora::ScopeValues& scope, std::u16string_view name) {
  return std::any_of(scope.values.begin(), scope.values.end(),
                     [&](const RegValue& value) { return SameName(value.name, name); });
}

void CheckRoundTrip(const zelkora::RegScriptContent& content) {
  std::vector<std::u16string> leftOut;
  const std::vector<std::uint8_t> written = zelkora::WriteRegScript(content.sections, ToLatin1, &leftOut);
  std::vector<std::u16string> expectedLeftOut;
  for (const auto& section : content.sections) {
    for (const RegValue& value : section.values) {
      if (!zelkora::RegScriptHoldsName(value.name)) expectedLeftOut.push_back(value.name);
    }
  }
  Require(leftOut == expectedLeftOut);
  const zelkora::RegScriptContent again = zelkora::ReadRegScript(written, FromLatin1);
  Require(again.recognised && again.malformed.empty() && again.problems.empty() && again.unreadValues.empty());
  Require(again.sections.size() == content.sections.size());
  for (std::size_t i = 0; i < again.sections.size(); ++i) {
    Require(again.sections[i].key == content.sections[i].key);
    std::vector<RegValue> carried = content.sections[i].values;
    std::erase_if(carried, [](const RegValue& value) { return !zelkora::RegScriptHoldsName(value.name); });
    Require(again.sections[i].values == carried);
  }
}

// A key holding a few fixed values and every name the script mentions for
// the scope, so that plans meet variables to keep, change and remove.
void Fill(zelkora::MemoryRegistry& registry, zelkora::RegRoot root, std::u16string_view key,
          const zelkora::ScopeValues& scope) {
  registry.CreateKey(root, key);
  registry.SetText(root, key, u"Path", u"C:\\a;C:\\b", zelkora::RegType::ExpandString);
  registry.SetText(root, key, u"Stays", u"x");
  registry.SetText(root, key, u"two\nlines", u"kept");
  registry.SetRaw(root, key, u"Blob", zelkora::RegType::Binary, {1});
  std::size_t i = 0;
  for (const RegValue& value : scope.values) {
    if (++i % 3 == 0) continue;  // some names only in the script
    registry.SetText(root, key, value.name, u"old", i % 2 == 0 ? zelkora::RegType::String : zelkora::RegType::ExpandString);
  }
  for (const std::u16string& name : scope.unreadNames) registry.SetText(root, key, name, u"unread");
}

struct Variable {
  std::u16string value;
  zelkora::TRegDataType type;
};

std::optional<Variable> Find(const zelkora::TETree& tree, std::u16string_view name) {
  const zelkora::TreeNode* node = tree.FindVariable(name);
  if (node == nullptr) return std::nullopt;
  return Variable{tree.GetVariableValue(*node), tree.GetVariableType(*node)};
}

void CheckRestore(const zelkora::ScopeValues& scope, zelkora::RegRoot root, zelkora::RestoreMode mode) {
  constexpr std::u16string_view kKey = u"\\Environment";
  zelkora::MemoryRegistry registry;
  Fill(registry, root, kKey, scope);
  zelkora::testing::FakeFileSystem fileSystem;
  zelkora::testing::ScriptedPrompts prompts;
  zelkora::TExclusions exclusions;
  zelkora::TETree tree({registry, fileSystem, prompts}, nullptr);
  tree.SetExclusions(&exclusions);
  tree.LoadFromRegistry(root, kKey);

  const zelkora::ScopeRestore plan = zelkora::PlanRestore(tree, scope, mode);
  if (!scope.present) {
    Require(!plan.ChangesAnything() && plan.kept.empty() && plan.otherValues.empty());
    return;
  }
  Require(mode == zelkora::RestoreMode::Replace || (plan.removed.empty() && plan.kept.empty()));
  // A value the reader read, or one it may have missed, is never removed.
  for (const std::u16string& name : plan.removed) {
    Require(!HasValue(scope, name));
    Require(zelkora::RegScriptHoldsName(name) && !Contains(scope.unreadNames, name));
    Require(!Contains(plan.kept, name));
  }
  // Every variable the script lacks is either removed or kept, said either way.
  std::vector<std::pair<std::u16string, Variable>> before;
  for (const auto& node : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*node);
    before.push_back({name, *Find(tree, name)});
    if (mode == zelkora::RestoreMode::Replace && !HasValue(scope, name)) {
      Require(Contains(plan.removed, name) || Contains(plan.kept, name));
    }
  }
  for (const std::u16string& name : plan.added) Require(!Find(tree, name));

  zelkora::ApplyRestore(tree, scope, mode);
  for (const std::u16string& name : plan.removed) Require(!Find(tree, name));
  // Each value the script holds, whatever its type, replaced what the tree had.
  for (const RegValue& value : scope.values) {
    if (Contains(plan.skipped, value.name)) continue;
    const std::optional<Variable> now = Find(tree, value.name);
    Require(zelkora::IsRegTextType(value.type) ? now && now->value == zelkora::DecodeRegText(value.bytes)
                                                : !now && tree.HasOtherTypeValue(value.name));
  }
  for (const std::u16string& name : plan.kept) {
    const auto was = std::find_if(before.begin(), before.end(), [&](const auto& entry) { return entry.first == name; });
    const std::optional<Variable> now = Find(tree, name);
    Require(was != before.end() && now && now->value == was->second.value && now->type == was->second.type);
  }
  // A value of another type is no variable: the tree carries it as a key value.
  for (const std::u16string& name : plan.added) Require(Find(tree, name).has_value() || tree.HasOtherTypeValue(name));
  const zelkora::ScopeRestore again = zelkora::PlanRestore(tree, scope, mode);
  Require(!again.ChangesAnything());
  Require(again.kept == plan.kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zelkora::RegScriptContent content = zelkora::ReadRegScript({data, size}, FromLatin1);
  Require(content.recognised || (content.sections.empty() && content.unreadValues.empty()));
  if (!content.recognised) return 0;
  if (!content.malformed.empty()) {
    Require(content.sections.empty() && content.problems.empty() && content.unreadValues.empty());
    return 0;
  }
  for (const auto& unread : content.unreadValues) Require(unread.section < content.sections.size());
  CheckRoundTrip(content);
  const zelkora::RestoreSource source = zelkora::EnvironmentOfScript(content);
  for (const auto mode : {zelkora::RestoreMode::Replace, zelkora::RestoreMode::Merge}) {
    CheckRestore(source.user, zelkora::RegRoot::CurrentUser, mode);
    CheckRestore(source.system, zelkora::RegRoot::LocalMachine, mode);
  }
  return 0;
}
