// TETree: loading a scope from its registry key and writing it back.
#include <algorithm>
#include <utility>

#include "model/ETree.h"
#include "model/TextServices.h"
#include "ui/Translate.h"

namespace zelkora {

namespace {

// A 32-bit build on 64-bit Windows must write the 64-bit view that Windows
// itself reads.
constexpr RegAccess kWriteAccess = sizeof(void*) == 4 ? RegAccess::Full64View : RegAccess::Full;

std::optional<TRegDataType> VariableType(std::optional<std::uint32_t> regType) {
  if (regType == RegType::String) return TRegDataType::rdString;
  if (regType == RegType::ExpandString) return TRegDataType::rdExpandString;
  return std::nullopt;
}

}  // namespace

void TETree::LoadFromRegistry(RegRoot root, std::u16string_view key) {
  UpdateBatch batch(*this);
  Clear();
  root_ = root;
  key_ = std::u16string(key);
  const std::unique_ptr<IRegistryKey> regKey = services_.registry.Open(root_, key_, RegAccess::Read);
  if (!regKey) return;
  for (const std::u16string& name : regKey->ValueNames()) {
    const std::optional<TRegDataType> type = VariableType(regKey->ValueType(name));
    if (!type) continue;
    const std::optional<std::u16string> text = regKey->ReadText(name);
    if (!text) continue;
    TNode& variable = AppendVariable(std::make_unique<TVarData>(name, *type, false));
    FillElements(variable, *text);
  }
}

// Order of writing, so that a failure at any step leaves every variable of
// the key with its old or its new value:
//  1. every variable is written (its value is replaced in place);
//  2. string values that the tree no longer has are deleted;
//  3. a variable whose stored name differs only in letter case is deleted
//     and written again under the new spelling, because rewriting a value
//     keeps the case of its stored name. Between that delete and that write
//     the variable is briefly missing, so this comes last and only for such
//     names; it already holds its new value from step 1.
void TETree::SaveToRegistry() {
  const std::unique_ptr<IRegistryKey> regKey = services_.registry.Open(root_, key_, kWriteAccess);
  if (!regKey) {
    throw TreeSaveError(_(u"Error writing to the registry, the registry key is locked by another process"));
  }

  struct Stored {
    std::u16string name;
    bool isString;
  };
  std::vector<Stored> stored;
  for (std::u16string& name : regKey->ValueNames()) {
    const bool isString = VariableType(regKey->ValueType(name)).has_value();
    stored.push_back({std::move(name), isString});
  }

  struct Written {
    const TVarData* var;
    std::u16string value;
    const std::u16string* storedSpelling;  // when the stored name differs in case only
  };
  std::vector<Written> written;
  for (const auto& variable : variables_) {
    const TVarData& var = *variable->var_;
    if (var.GetReadOnly()) continue;
    written.push_back({&var, GetVariableValue(*variable), nullptr});
  }
  for (Written& w : written) {
    const std::u16string& name = w.var->GetVariableName();
    const bool exact = std::any_of(stored.begin(), stored.end(), [&](const Stored& s) { return s.name == name; });
    if (exact) continue;
    const auto other =
        std::find_if(stored.begin(), stored.end(), [&](const Stored& s) { return SameTextNoCase(s.name, name); });
    if (other != stored.end()) w.storedSpelling = &other->name;
  }

  const auto regType = [](const TVarData& var) {
    return var.GetDataType() == TRegDataType::rdString ? RegType::String : RegType::ExpandString;
  };
  for (const Written& w : written) regKey->WriteText(w.var->GetVariableName(), w.value, regType(*w.var));

  for (const Stored& s : stored) {
    if (!s.isString) continue;
    const bool kept = std::any_of(written.begin(), written.end(), [&](const Written& w) {
      return SameTextNoCase(s.name, w.var->GetVariableName());
    });
    if (!kept) regKey->DeleteValue(s.name);
  }

  for (const Written& w : written) {
    if (w.storedSpelling == nullptr) continue;
    regKey->DeleteValue(*w.storedSpelling);
    regKey->WriteText(w.var->GetVariableName(), w.value, regType(*w.var));
  }
}

}  // namespace zelkora
