#pragma once
// What clean-up drops from one split variable, and why. Its promise: a
// program started afterwards sees the same folders in the same order, save
// what the user asked to drop (missing local folders). So only repeats go
// (later copies within the variable, and the user's copy of a system element
// where the user's value extends the system's), and empty elements only
// where they mean nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IFileSystem;
class TETree;
class TreeNode;

struct CleanupRemoval {
  std::size_t number;  // 1-based element number
  std::u16string text;
  std::u16string_view reason;  // "empty", "duplicate", "duplicate-system", "missing"
};

// `tree` must have been verified. With `missing`, elements naming a folder
// that a local fixed drive says is not there go too; network and removable
// drives, shares and unresolved references never do.
std::vector<CleanupRemoval> CleanupRemovals(const TETree& tree, const TreeNode& variable, bool missing,
                                            IFileSystem& fileSystem);

// The variable's elements without those removed.
std::u16string ValueWithout(const TETree& tree, const TreeNode& variable, const std::vector<CleanupRemoval>& removals);

}  // namespace zelkora
