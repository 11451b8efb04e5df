#pragma once
// Copy and Paste between a tree and the clipboard, without the clipboard:
// what a copied node puts there, and what a paste does to the tree. The
// window moves the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IPrompts;
class TETree;
class TreeNode;

struct CopiedNode {
  // The "VariableClipboard" block: a variable that fits it, nothing else.
  std::optional<std::vector<std::uint8_t>> block;
  // NAME=value for a variable, the element's text for an element.
  std::u16string text;
};

CopiedNode CopyNode(const TETree& tree, const TreeNode& node);

// Adds the block's variable to `tree`, or replaces the value of the one of
// that name after the user said Yes (it takes the block's type, as a restore
// would). One undo step;
// false, and nothing changed, for a block that is not a whole variable, for
// any other answer, or when the variable of that name is read-only.
bool PasteVariableBlock(TETree& tree, std::span<const std::uint8_t> block, IPrompts& prompts);

}  // namespace zelkora
