// TETree: loading a scope from its registry key and writing back what
// changed.
#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "base/Prompts.h"
#include "i18n/Translate.h"
#include "model/ETree.h"
#include "base/TextServices.h"

namespace zelkora {

namespace {

// A 32-bit build on 64-bit Windows must write the 64-bit view that Windows
// itself reads.
constexpr RegAccess kWriteAccess = sizeof(void*) == 4 ? RegAccess::Full64View : RegAccess::Full;

std::u16string JoinNames(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) {
    if (!text.empty()) text += u", ";
    text += name;
  }
  return text;
}

}  // namespace

void TETree::LoadFromRegistry(RegRoot root, std::u16string_view key) {
  UpdateBatch batch(*this);
  Clear();
  root_ = root;
  key_ = std::u16string(key);
  stored_.clear();
  askAgain_.clear();
  keyValues_.clear();
  ++storedGeneration_;
  const std::unique_ptr<IRegistryKey> regKey = services_.registry.Open(root_, key_, RegAccess::Read);
  if (!regKey) return;
  std::optional<std::vector<RegValue>> values = regKey->ReadValues();
  if (!values) {
    loadError_ = _(u"The variables could not be read from the registry; they are read-only until the next start");
    return;
  }
  stored_ = std::move(*values);
  std::copy_if(stored_.begin(), stored_.end(), std::back_inserter(keyValues_),
               [](const RegValue& value) { return !IsRegTextType(value.type); });
  ++storedGeneration_;
  for (const RegValue& value : stored_) {
    if (!IsRegTextType(value.type)) continue;
    TreeNode& variable = AppendVariable(std::make_unique<TVarData>(value.name, DataTypeOf(value.type), false));
    variable.storedName_ = value.name;
    FillElements(variable, DecodeRegText(value.bytes));
  }
}

bool TETree::HasOtherTypeValue(std::u16string_view name) const {
  return std::any_of(keyValues_.begin(), keyValues_.end(), [name](const RegValue& value) {
    return !IsRegTextType(value.type) && SameName(value.name, name);
  });
}

void TETree::SetKeyValues(std::vector<RegValue> values) {
  keyValues_ = std::move(values);
  ++contentGeneration_;
}

TETree::PreparedSave TETree::PrepareSave() {
  std::unique_ptr<IRegistryKey> regKey = services_.registry.Open(root_, key_, kWriteAccess);
  if (!regKey) {
    throw TreeSaveError(_(u"Error writing to the registry, the registry key is locked by another process"));
  }
  const std::optional<std::vector<RegValue>> current = regKey->ReadValues();
  if (!current) throw TreeSaveError(_(u"Error reading the registry key; nothing was saved"));

  SavePlan plan = PlanSave(stored_, *current, DesiredVariables(), askAgain_);
  if (!plan.otherTypeNames.empty()) {
    throw TreeSaveError(FormatText(_(u"A value of another type already has the name '%s'; nothing was saved"),
                                   JoinNames(plan.otherTypeNames)));
  }
  if (!plan.duplicateNames.empty()) {
    throw TreeSaveError(
        FormatText(_(u"The variable '%s' exists twice; nothing was saved"), JoinNames(plan.duplicateNames)));
  }
  if (!plan.invalidNames.empty()) {
    throw TreeSaveError(FormatText(
        _(u"Windows can not carry the variable name '%s'; rename or delete the variable. Nothing was saved"),
        JoinNames(plan.invalidNames)));
  }
  // Windows gives no program a variable beyond its limit; a value it cannot
  // hand on is refused rather than written to be lost on the way.
  for (const SaveChange& change : plan.changes) {
    if (change.kind != SaveChange::Kind::Write) continue;
    const TreeNode* variable = FindVariable(change.name);
    if (variable == nullptr) continue;
    const std::size_t length = ProgramValueLength(*variable);
    if (length <= kMaxExpandedLength) continue;
    throw TreeSaveError(FormatText(
        _(u"The variable '%s' would be %s characters long in a program's environment; Windows allows at most 32767. "
          u"Nothing was saved"),
        {change.name, DecimalText(static_cast<std::int64_t>(length))}));
  }
  return PreparedSave(*this, std::move(regKey), std::move(plan));
}

bool TETree::PreparedSave::StillCurrent() const {
  const std::optional<std::vector<RegValue>> now = key_->ReadValues();
  return now && plan_.StillMatches(*now);
}

// Order of writing, so that a failure at any step leaves every variable of
// the key with its old or its new value:
//  1. every changed variable is written (its value is replaced in place);
//  2. the values the tree no longer has are deleted;
//  3. a variable whose stored name differs only in letter case is deleted
//     and written again under the new spelling, because rewriting a value
//     keeps the case of its stored name. Between that delete and that write
//     the variable is briefly missing, so this comes last and only for such
//     names; it already holds its new value from step 1.
// What is known to be stored follows each step, so that a save that fails
// part way and is tried again sees no conflict of its own making.
bool TETree::PreparedSave::Commit(bool overwriteConflicts) {
  bool keptTheirs = false;
  std::vector<const SaveChange*> applied;
  for (std::size_t i = 0; i < plan_.changes.size(); ++i) {
    const SaveChange& change = plan_.changes[i];
    if (!overwriteConflicts && plan_.KeptWhenTheirs(i)) {
      // What the key holds is now what is stored: the window is modified
      // exactly while it differs from that, in any undo position.
      keptTheirs = true;
      tree_->Settle(change.name, change.present);
      tree_->askAgain_.insert(FoldName(change.name));
      continue;
    }
    tree_->askAgain_.erase(FoldName(change.name));
    applied.push_back(&change);
  }
  for (const SaveChange* change : applied) {
    // The registry keeps the spelling of a value it holds on rewrite.
    if (change->kind == SaveChange::Kind::Write) Write(*change, change->present ? change->present->name : change->name);
  }
  for (const SaveChange* change : applied) {
    if (change->kind == SaveChange::Kind::Delete) Delete(change->name);
  }
  for (const SaveChange* change : applied) {
    if (change->kind != SaveChange::Kind::Write || !change->storedSpelling) continue;
    Delete(*change->storedSpelling);
    Write(*change, change->name);
  }
  for (const std::u16string& settled : plan_.settled) tree_->Settle(settled, std::nullopt);
  tree_->UpdateStoredNames();
  return !keptTheirs;
}

void TETree::Settle(std::u16string_view name, const std::optional<RegValue>& value) {
  std::erase_if(stored_, [name](const RegValue& stored) { return SameName(stored.name, name); });
  if (value) stored_.push_back(*value);
  ++storedGeneration_;
}

void TETree::UpdateStoredNames() {
  std::unordered_set<std::u16string> stored;
  for (const RegValue& value : stored_) stored.insert(FoldName(value.name));
  for (const auto& variable : variables_) {
    if (variable->var_->GetReadOnly()) continue;
    const std::u16string& name = variable->var_->GetVariableName();
    if (stored.contains(FoldName(name))) variable->storedName_ = name;
  }
}

std::optional<std::vector<std::uint8_t>> TETree::ExactBytes(const TreeNode& variable) const {
  const TVarData& var = VarOf(variable);
  const std::uint32_t type = RegTypeOf(var.GetDataType());
  for (const RegValue& exact : keyValues_) {
    if (exact.type != type || !SameName(exact.name, var.GetVariableName())) continue;
    if (DecodeRegText(exact.bytes) == GetVariableValue(variable)) return exact.bytes;
  }
  return std::nullopt;
}

std::vector<DesiredVariable> TETree::DesiredVariables() const {
  std::vector<DesiredVariable> desired;
  desired.reserve(variables_.size());
  for (const auto& variable : variables_) {
    const TVarData& var = *variable->var_;
    if (var.GetReadOnly()) continue;
    desired.push_back({var.GetVariableName(), RegTypeOf(var.GetDataType()), GetVariableValue(*variable),
                       variable->storedName_, keyValues_.empty() ? std::nullopt : ExactBytes(*variable)});
  }
  for (const RegValue& value : keyValues_) {
    if (!IsRegTextType(value.type)) desired.push_back({value.name, value.type, u"", u"", value.bytes});
  }
  return desired;
}

bool TETree::HasUnsavedChanges() const {
  if (unsaved_.generation != contentGeneration_ || unsaved_.storedGeneration != storedGeneration_) {
    unsaved_ = {contentGeneration_, storedGeneration_, PlanSave(stored_, stored_, DesiredVariables()).DiffersFromStored()};
  }
  return unsaved_.differs;
}

void TETree::PreparedSave::Write(const SaveChange& change, std::u16string_view spelling) {
  RegValue written{std::u16string(spelling), change.type,
                   change.bytes ? *change.bytes : EncodeRegText(change.value)};
  if (change.bytes) {
    key_->WriteValue({change.name, change.type, *change.bytes});
  } else {
    key_->WriteText(change.name, change.value, change.type);
  }
  std::vector<RegValue>& stored = tree_->stored_;
  ++tree_->storedGeneration_;
  const auto found = std::find_if(stored.begin(), stored.end(),
                                  [&](const RegValue& value) { return SameName(value.name, change.name); });
  if (found == stored.end()) {
    stored.push_back(std::move(written));
  } else {
    *found = std::move(written);
  }
}

void TETree::PreparedSave::Delete(std::u16string_view name) {
  key_->DeleteValue(name);
  ++tree_->storedGeneration_;
  std::erase_if(tree_->stored_, [name](const RegValue& value) { return SameName(value.name, name); });
}

bool TETree::SaveToRegistry() {
  PreparedSave save = PrepareSave();
  const std::optional<bool> overwrite = AskAboutConflicts(services_.prompts, save.ConflictNames());
  return overwrite.has_value() && save.Commit(*overwrite);
}

std::optional<bool> TETree::AskAboutConflicts(IPrompts& prompts, const std::vector<std::u16string>& names) {
  if (names.empty()) return true;
  const std::u16string question =
      // TRANSLATORS: %s lists the names; Yes, No and Cancel are the buttons of the box.
      FormatText(_(u"Another program changed these variables after they were loaded: %s\r\n"
                   u"Yes overwrites them with your changes, No keeps the other program's values, "
                   u"Cancel saves nothing."),
                 JoinNames(names));
  switch (prompts.AskYesNoCancel(question)) {
    case ModalResult::Yes:
      return true;
    case ModalResult::No:
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace zelkora
