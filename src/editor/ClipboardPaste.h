#pragma once
// Paste into a tree: what it takes from the clipboard and what it does with
// it. The program's own "VariableClipboard" format wins over plain text.
// The window opens the clipboard, lends its readers and closes it again
// before anything is pasted, so that no question is asked while it is held.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelkora {

class IPrompts;
class TETree;

struct PasteContent {
  std::optional<std::vector<std::uint8_t>> block;
  std::optional<std::u16string> text;
};

// With a block on offer only the block is read, and a block that cannot be
// read is no reason to take the text: nothing is pasted then. Without one,
// the text, when there is any. Each reader returns nullopt when it fails.
PasteContent ReadForPaste(bool offersBlock, const std::function<std::optional<std::vector<std::uint8_t>>()>& readBlock,
                          const std::function<std::optional<std::u16string>()>& readText);

// A block goes in as PasteVariableBlock puts it; text becomes elements of
// the focused variable (UndoableAddElement: its precondition holds, as the
// enable rule of Paste checked). Nothing changes for empty content.
void PasteInto(TETree& tree, const PasteContent& content, IPrompts& prompts);

}  // namespace zelkora
