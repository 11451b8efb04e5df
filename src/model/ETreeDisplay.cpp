// TETree: how each node is drawn and what its hint says.
#include "i18n/Translate.h"
#include "model/ETree.h"
#include "base/TextServices.h"
#include "model/VariableNameRules.h"
#include "settings/Exclusions.h"

namespace zelkora {

// Turns the flags that the last validation left on a node, together with its name, value and the
// exclusion list, into what the view draws and what its hint says. GetNodeProblems gathers each
// error and duplicate warning in one fixed order; GetNodeErrors and GetNodeWarnings split that
// list with IsWarning, and GetHint joins the two. GetDisplay reads the same flags, but it works
// out the length and name checks again on each call.
NodeDisplay TETree::GetDisplay(const TreeNode& node) const {
  NodeDisplay display;
  display.text = GetNodeAsText(node);
  if (node.IsVariable()) {
    display.image = GetImage(node);
    // The length counts the joined value: elements "a", "bb" and "c" give "a;bb;c", 6 code units,
    // so the mark appears only past 2047.
    display.errorMark = node.var_->GetWrongPath() || node.expandFault_ != ExpandFault::None ||
                        GetVariableValue(node).size() > kMaxValueLength ||
                        VariableNameProblem(GetVariableName(node)).has_value();
    display.exclusionMark = exclusions_ != nullptr && exclusions_->ContainsKey(GetVariableName(node));
  } else {
    display.duplicateMark = node.sameAsOwn_ != 0 || node.sameAsSystem_ != 0;
  }
  // Data() reaches the record of a variable or an element alike, so a wrong path makes either kind
  // bold; the red colour applies only while the node is unselected.
  if (node.Data().GetWrongPath()) {
    display.bold = true;
    if (!node.selected_) display.colour = TextColour::Red;
  } else if (GetVariableReadOnly(node) && !node.selected_) {
    display.colour = TextColour::Grey;
  }
  return display;
}

// Errors come first; the warnings section is appended after two line breaks, and an empty hint
// means the node has nothing to report.
std::u16string TETree::GetHint(const TreeNode& node) const {
  std::u16string hint;
  const std::vector<std::u16string> errors = GetNodeErrors(node);
  if (!errors.empty()) {
    // TRANSLATORS: heads the list of problems in the hint of a tree row; a colon follows.
    hint += _(u"Error(s)") + u":";
    for (const std::u16string& error : errors) hint += u"\r\n- " + error;
  }
  const std::vector<std::u16string> warnings = GetNodeWarnings(node);
  if (!warnings.empty()) {
    hint += u"\r\n\r\n" + _(u"Warning(s)") + u":";
    for (const std::u16string& warning : warnings) hint += u"\r\n- " + warning;
  }
  return hint;
}

// The pushes below run in the order the hint lists problems: name, wrong path, expansion, length,
// system duplicate, own duplicate.
std::vector<NodeProblem> TETree::GetNodeProblems(const TreeNode& node) const {
  std::vector<NodeProblem> problems;
  if (node.IsVariable()) {
    if (std::optional<std::u16string> problem = VariableNameProblem(GetVariableName(node))) {
      problems.push_back({ProblemKind::Name, *problem + u". " +
                                                 _(u"Rename or delete the variable: it is never written under this name")});
    }
  }
  if (node.Data().GetWrongPath()) {
    problems.push_back({ProblemKind::WrongPath, node.IsVariable()
                                                    ? _(u"Variable contains invalid path or you have no access to it")
                                                    : _(u"Invalid path or you have no access to it")});
  }
  if (node.expandFault_ != ExpandFault::None) {
    problems.push_back({ProblemKind::Expansion, FaultMessage(node.expandFault_)});
  }
  if (node.IsVariable() && GetVariableValue(node).size() > kMaxValueLength) {
    problems.push_back({ProblemKind::Length, _(u"Value exceeds length limit of 2047 characters")});
  }
  // The counters hold an element number from 1, with 0 meaning none, so a 3 reads "element 3".
  if (node.sameAsSystem_ != 0) {
    problems.push_back({ProblemKind::DuplicateOfSystem,
                        FormatText(_(u"Also in the system variables, element %s"), DecimalText(node.sameAsSystem_))});
  }
  if (node.sameAsOwn_ != 0) {
    problems.push_back(
        {ProblemKind::DuplicateOfOwn, FormatText(_(u"Also element %s of this variable"), DecimalText(node.sameAsOwn_))});
  }
  return problems;
}

std::vector<std::u16string> TETree::GetNodeErrors(const TreeNode& node) const {
  std::vector<std::u16string> errors;
  for (NodeProblem& problem : GetNodeProblems(node)) {
    if (!IsWarning(problem.kind)) errors.push_back(std::move(problem.text));
  }
  return errors;
}

std::vector<std::u16string> TETree::GetNodeWarnings(const TreeNode& node) const {
  std::vector<std::u16string> warnings;
  // The exclusion warning stays outside GetNodeProblems, so it leads the warnings but never
  // appears among the problems.
  if (node.IsVariable() && exclusions_ != nullptr && exclusions_->ContainsKey(GetVariableName(node))) {
    warnings.push_back(_(u"Variable is in the exclude list"));
  }
  for (NodeProblem& problem : GetNodeProblems(node)) {
    if (IsWarning(problem.kind)) warnings.push_back(std::move(problem.text));
  }
  return warnings;
}

// Only the wrong-path flag counts here; expansion faults, length, name problems and duplicates
// leave a node valid.
bool TETree::IsValid(const TreeNode& node) const { return !node.Data().GetWrongPath(); }

}  // namespace zelkora
