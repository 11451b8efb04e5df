// What a paste takes from the clipboard and what it makes of it.
#include "editor/ClipboardPaste.h"

#include <gtest/gtest.h>

#include "core/TreeFixture.h"
#include "editor/ClipboardBlock.h"

namespace zelkora::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ReadForPaste gets whether the block is offered and one reader each for block and text. The table
// checks that the text reader runs only when no block is offered, so a block that cannot be read
// yields nothing at all rather than falling back to its text.
TEST(ClipboardPaste, OurOwnFormatWinsOverText) {
  struct Case {
    const char* what;
    bool offersBlock;
    std::optional<Bytes> block;  // what reading the block gives
    std::optional<std::u16string> text;
    bool blockRead, textRead;
    bool pastesBlock, pastesText;
  };
  const Case cases[] = {
      {"block and text: the block", true, Bytes{1, 2}, u"t", true, false, true, false},
      {"a block that cannot be read: nothing, not its text", true, std::nullopt, u"t", true, false, false, false},
      {"text alone", false, std::nullopt, u"t", false, true, false, true},
      {"neither", false, std::nullopt, std::nullopt, false, true, false, false},
  };
  for (const Case& c : cases) {
    bool blockRead = false;
    bool textRead = false;
    // The readers record that they ran and return the row's canned result.
    const PasteContent content = ReadForPaste(
        c.offersBlock, [&] { blockRead = true; return c.block; }, [&] { textRead = true; return c.text; });
    EXPECT_EQ(blockRead, c.blockRead) << c.what;
    EXPECT_EQ(textRead, c.textRead) << c.what;
    EXPECT_EQ(content.block.has_value(), c.pastesBlock) << c.what;
    EXPECT_EQ(content.text.has_value(), c.pastesText) << c.what;
  }
}

class PasteIntoTree : public TwoTrees {
 protected:
  // PATH has two elements and the first is activated, so pasted elements land right after u1.
  PasteIntoTree() {
    user.AddVariable(u"PATH", u"u1;u2", TRegDataType::rdString, false);
    user.ActivateNode(&Elem(user, u"PATH", 0));
  }
};

TEST_F(PasteIntoTree, BlockMakesAVariableTextMakesElementsNothingChangesNothing) {
  // Empty content records no undo step and leaves the tree as it was.
  PasteInto(user, {}, prompts);
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_EQ(Dump(user), u"PATH=u1;u2");

  // Text alone is split on ';' into elements, inserted in order after the active u1.
  PasteInto(user, {std::nullopt, u"a;b"}, prompts);
  EXPECT_EQ(Dump(user), u"PATH=u1;a;b;u2");

  // With a readable block the text is ignored; the new variable NEW comes before PATH in the Dump
  // output.
  PasteInto(user, {EncodeVariableBlock({u"NEW", u"v", TRegDataType::rdString}), u"ignored"}, prompts);
  EXPECT_EQ(Dump(user), u"NEW=v|PATH=u1;a;b;u2");
}

}  // namespace
}  // namespace zelkora::testing
