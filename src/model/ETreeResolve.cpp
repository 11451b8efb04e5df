// TETree: expansion of %NAME% references and validation of paths.
#include <exception>

#include "model/ETree.h"
#include "model/FileSystem.h"
#include "model/PathRules.h"
#include "model/ValueList.h"
#include "ui/Translate.h"

namespace zelkora {

namespace {

constexpr int kMaxExpansionPasses = 100;

}  // namespace

std::u16string TETree::ExpandOnePass(std::u16string_view text) const {
  std::u16string result;
  std::u16string name;
  bool inside = false;
  for (const char16_t c : text) {
    if (c != u'%') {
      (inside ? name : result) += c;
      continue;
    }
    if (!inside) {
      inside = true;
      name.clear();
      continue;
    }
    inside = false;
    if (const TNode* own = FindVariable(name)) {
      result += GetVariableValue(*own);
    } else if (const TNode* resolved = resolvingTree_ ? resolvingTree_->FindVariable(name) : nullptr) {
      result += resolvingTree_->GetVariableValue(*resolved);
    } else {
      result += u'%';
      result += name;
      result += u'%';
    }
  }
  if (inside) {
    result += u'%';
    result += name;
  }
  return result;
}

// nullopt when the text still changes after the last allowed pass.
std::optional<std::u16string> TETree::ExpandVariables(std::u16string_view text) const {
  std::u16string current(text);
  for (int depth = 0; depth < kMaxExpansionPasses; ++depth) {
    // Without a percent sign a pass cannot change anything.
    if (current.find(u'%') == std::u16string::npos) return current;
    std::u16string next = ExpandOnePass(current);
    if (next == current) return current;
    current = std::move(next);
  }
  return std::nullopt;
}

std::u16string TETree::GetVariableValueEx(const TNode& variable) const {
  std::u16string value = GetVariableValue(variable);
  if (GetVariableType(variable) == TRegDataType::rdString) return value;
  std::optional<std::u16string> expanded = ExpandVariables(value);
  return expanded ? std::move(*expanded) : _(u"Infinite loop detected");
}

std::u16string TETree::GetElementEx(const TNode& element) const {
  const std::u16string& text = GetElement(element);
  if (GetVariableType(element) == TRegDataType::rdString) return text;
  std::optional<std::u16string> expanded = ExpandVariables(text);
  return expanded ? std::move(*expanded) : _(u"Infinite loop detected");
}

void TETree::Verify() {
  // One batch: a row whose element and own flag both change repaints once.
  UpdateBatch batch(*this);
  for (const auto& variable : variables_) VerifyVariable(*variable);
}

// A probe that fails in any way counts as a path that cannot be reached:
// validation runs on a timer and must never stop the program.
bool TETree::IsWrongPiece(std::u16string_view piece) const {
  if (!LooksLikePath(piece)) return false;
  try {
    return !services_.fileSystem.DirectoryExists(piece) && !services_.fileSystem.PathExists(piece);
  } catch (const std::exception&) {
    return true;
  }
}

void TETree::VerifyVariable(TNode& variable) {
  ErrorModeGuard guard(services_.fileSystem);
  const std::u16string& name = GetVariableName(variable);
  if (root_ != RegRoot::LocalMachine && name == u"HOMEPATH") {
    const std::u16string path = GetValueByName(u"HOMEDRIVE") + GetVariableValue(variable);
    bool exists = false;
    try {
      exists = services_.fileSystem.DirectoryExists(path);
    } catch (const std::exception&) {
      exists = false;
    }
    MarkWrongPath(variable, !exists);
    return;
  }
  const bool check = IsCheckName(name);
  const bool split = IsSplitName(name);
  bool variableWrong = false;
  std::vector<std::u16string> pieces;
  for (const auto& element : variable.children_) {
    bool wrong = false;
    if (check) {
      const std::u16string text = GetElementEx(*element);
      // Splitting a text without separators or quotes yields the text itself.
      if (split && text.find_first_of(u";\"") != std::u16string::npos) {
        SplitValue(text, pieces);
        for (const std::u16string& piece : pieces) {
          if (IsWrongPiece(piece)) {
            wrong = true;
            break;
          }
        }
      } else {
        wrong = IsWrongPiece(text);
      }
    }
    MarkWrongPath(*element, wrong);
    variableWrong = variableWrong || wrong;
  }
  MarkWrongPath(variable, variableWrong);
}

void TETree::MarkWrongPath(TNode& node, bool flag) {
  TNodeData& data = node.Data();
  if (data.GetWrongPath() == flag) return;
  data.SetWrongPath(flag);
  NotifyNodeChanged(node);
}

}  // namespace zelkora
