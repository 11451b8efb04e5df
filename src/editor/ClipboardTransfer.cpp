/*
 * CopyNode always produces the node's text and adds a block only for a variable that fits the
 * layout. PasteVariableBlock decodes and validates a block. It then either replaces the variable
 * of that name after a Yes, or adds a new one.
 */
#include "editor/ClipboardTransfer.h"

#include "base/Prompts.h"
#include "model/ETree.h"
#include "editor/ClipboardBlock.h"
#include "i18n/Translate.h"
#include "model/EnteredText.h"
#include "model/VariableNameRules.h"

namespace zelkora {

CopiedNode CopyNode(const TETree& tree, const TreeNode& node) {
  CopiedNode copied;
  copied.text = tree.GetNodeAsText(node);
  if (node.IsVariable()) {
    // EncodeVariableBlock returns nullopt for an oversized name or value, so such a variable is
    // copied as text only.
    copied.block =
        EncodeVariableBlock({tree.GetVariableName(node), tree.GetVariableValue(node), tree.GetVariableType(node)});
  }
  return copied;
}

bool PasteVariableBlock(TETree& tree, std::span<const std::uint8_t> block, IPrompts& prompts) {
  const std::optional<ClipboardVariable> variable = DecodeVariableBlock(block);
  // A block that does not decode fails silently; the checks below tell the user why.
  if (!variable) return false;
  // The name is checked before the value, so a block with both problems reports only the name.
  if (std::optional<std::u16string> problem = VariableNameProblem(variable->name)) {
    prompts.ShowMessage(*problem, MessageKind::Error);
    return false;
  }
  if (HasControlCharacter(variable->value)) {
    prompts.ShowMessage(ControlCharacterMessage(), MessageKind::Error);
    return false;
  }
  // Only an existing variable of that name leads to a question; a new name is added without one.
  if (const TreeNode* existing = tree.FindVariable(variable->name)) {
    // A read-only variable is never saved: a pasted value would be lost.
    if (tree.GetVariableReadOnly(*existing)) {
      prompts.ShowMessage(FormatText(_(u"Variable '%s' is read-only"), variable->name), MessageKind::Error);
      return false;
    }
    if (prompts.AskYesNo(FormatText(_(u"Variable '%s' already exists\r\nDo you want to overwrite it?"),
                                    variable->name)) != ModalResult::Yes) {
      return false;
    }
    tree.UndoableReplaceVariable(variable->name, variable->value, variable->type);
    return true;
  }
  // Reached only when no variable of that name exists.
  tree.UndoableAddVariable(variable->name, variable->value, variable->type, false);
  return true;
}

}  // namespace zelkora
