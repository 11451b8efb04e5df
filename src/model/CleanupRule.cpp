#include "model/CleanupRule.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "base/FileSystem.h"
#include "model/ETree.h"
#include "model/EnvironmentMerge.h"
#include "model/PathRules.h"
#include "model/ValueList.h"

namespace zelkora {

std::vector<CleanupRemoval> CleanupRemovals(const TETree& tree, const TreeNode& variable, bool missing,
                                            IFileSystem& fileSystem) {
  std::vector<CleanupRemoval> removals;
  std::unordered_set<std::u16string> seen;
  const bool dropEmpty = EmptyElementsMeanNothing(tree.GetVariableName(variable));
  const std::vector<std::optional<std::u16string>> expanded = tree.GetElementsEx(variable);
  std::size_t number = 0;
  for (const auto& element : variable.Children()) {
    const std::u16string& text = tree.GetElement(*element);
    const std::optional<std::u16string>& resolved = expanded[number++];
    const std::vector<NodeProblem> problems = tree.GetNodeProblems(*element);
    // The tree marks a system copy only where the user's value extends the
    // system's, and there the system's copy comes first in every program.
    const bool inSystem = std::any_of(problems.begin(), problems.end(), [](const NodeProblem& problem) {
      return problem.kind == ProblemKind::DuplicateOfSystem;
    });
    if (text.empty()) {
      if (dropEmpty) removals.push_back({number, text, u"empty"});
    } else if (!seen.insert(PathKey(text)).second) {
      removals.push_back({number, text, u"duplicate"});
    } else if (inSystem) {
      removals.push_back({number, text, u"duplicate-system"});
    } else if (missing && !tree.IsValid(*element) && resolved && resolved->find(u'%') == std::u16string::npos &&
               LooksLikePath(*resolved) && fileSystem.OnLocalFixedDrive(*resolved)) {
      // A network drive that is down, a card reader without its card or a
      // reference that did not resolve says nothing about the folder.
      removals.push_back({number, text, u"missing"});
    }
  }
  return removals;
}

std::u16string ValueWithout(const TETree& tree, const TreeNode& variable, const std::vector<CleanupRemoval>& removals) {
  std::vector<std::u16string> kept;
  std::size_t next = 0;
  std::size_t number = 0;
  for (const auto& element : variable.Children()) {
    ++number;
    if (next < removals.size() && removals[next].number == number) {
      ++next;
      continue;
    }
    kept.push_back(tree.GetElement(*element));
  }
  return JoinValue(kept);
}

}  // namespace zelkora
