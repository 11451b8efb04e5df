/*
 * ReadForPaste calls exactly one reader, chosen by whether the block is on offer. PasteInto acts
 * on whichever field that reader filled, and the block is checked first.
 */
#include "editor/ClipboardPaste.h"

#include "editor/ClipboardTransfer.h"
#include "model/ETree.h"

namespace zelkora {

PasteContent ReadForPaste(bool offersBlock, const std::function<std::optional<std::vector<std::uint8_t>>()>& readBlock,
                          const std::function<std::optional<std::u16string>()>& readText) {
  PasteContent content;
  if (offersBlock) {
    content.block = readBlock();
  } else {
    // Text is read only when no block is offered.
    content.text = readText();
  }
  return content;
}

void PasteInto(TETree& tree, const PasteContent& content, IPrompts& prompts) {
  if (content.block) {
    PasteVariableBlock(tree, *content.block, prompts);
  } else if (content.text) {
    tree.UndoableAddElement(*content.text);
  }
}

}  // namespace zelkora
