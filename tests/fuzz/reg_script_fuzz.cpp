// Reads arbitrary bytes as a registry script and checks what the restore
// relies on: the reader never fails on content; what it read, written again
// by the backup's writer, reads back the same, but for the names the writer
// reports it cannot hold; and a restore of what it read into a tree never
// removes a value the script holds or may have failed to carry, and leaves
// the tree so that planning the same restore again changes nothing.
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

bool HasTextValue(const zelkora::ScopeValues& scope, std::u16string_view name) {
  return std::any_of(scope.values.begin(), scope.values.end(),
                     [&](const RegValue& value) { return zelkora::IsRegTextType(value.type) && SameName(value.name, name); });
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
  Require(again.recognised && again.problems.empty() && again.unreadValues.empty());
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

void CheckRestore(const zelkora::ScopeValues& scope, zelkora::RegRoot root) {
  constexpr std::u16string_view kKey = u"\\Environment";
  zelkora::MemoryRegistry registry;
  Fill(registry, root, kKey, scope);
  zelkora::testing::FakeFileSystem fileSystem;
  zelkora::testing::ScriptedPrompts prompts;
  zelkora::TExclusions exclusions;
  zelkora::TETree tree({registry, fileSystem, prompts}, nullptr);
  tree.SetExclusions(&exclusions);
  tree.LoadFromRegistry(root, kKey);

  const zelkora::ScopeRestore plan = zelkora::PlanRestore(tree, scope);
  if (!scope.present) {
    Require(!plan.ChangesTree() && plan.kept.empty() && plan.otherValues.empty());
    return;
  }
  // A value the reader read, or one it may have missed, is never removed.
  for (const std::u16string& name : plan.removed) {
    Require(!HasTextValue(scope, name));
    Require(!scope.unreadUnnamed && zelkora::RegScriptHoldsName(name) && !Contains(scope.unreadNames, name));
    Require(!Contains(plan.kept, name));
  }
  // Every variable the script lacks is either removed or kept, said either way.
  std::vector<std::pair<std::u16string, Variable>> before;
  for (const auto& node : tree.Variables()) {
    const std::u16string& name = tree.GetVariableName(*node);
    before.push_back({name, *Find(tree, name)});
    if (!HasTextValue(scope, name)) Require(Contains(plan.removed, name) || Contains(plan.kept, name));
  }
  for (const std::u16string& name : plan.added) Require(!Find(tree, name));

  zelkora::ApplyRestore(tree, scope);
  for (const std::u16string& name : plan.removed) Require(!Find(tree, name));
  for (const std::u16string& name : plan.kept) {
    const auto was = std::find_if(before.begin(), before.end(), [&](const auto& entry) { return entry.first == name; });
    const std::optional<Variable> now = Find(tree, name);
    Require(was != before.end() && now && now->value == was->second.value && now->type == was->second.type);
  }
  for (const std::u16string& name : plan.added) Require(Find(tree, name).has_value());
  const zelkora::ScopeRestore again = zelkora::PlanRestore(tree, scope);
  Require(!again.ChangesTree());
  Require(again.kept == plan.kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zelkora::RegScriptContent content = zelkora::ReadRegScript({data, size}, FromLatin1);
  Require(content.recognised || (content.sections.empty() && content.unreadValues.empty()));
  if (!content.recognised) return 0;
  for (const auto& unread : content.unreadValues) Require(unread.section < content.sections.size());
  CheckRoundTrip(content);
  const zelkora::RestoreSource source = zelkora::EnvironmentOfScript(content);
  CheckRestore(source.user, zelkora::RegRoot::CurrentUser);
  CheckRestore(source.system, zelkora::RegRoot::LocalMachine);
  return 0;
}
