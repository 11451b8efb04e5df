// The "VariableClipboard" block and what Copy and Paste make of a tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/TreeFixture.h"
#include "editor/ClipboardBlock.h"
#include "editor/ClipboardTransfer.h"

namespace zelkora::testing {
namespace {

// Collects UTF-16 little-endian units from offset until a two-byte zero: bytes E4 00 give u'ä'.
std::u16string FieldText(const std::vector<std::uint8_t>& block, std::size_t offset) {
  std::u16string text;
  for (std::size_t at = offset; block[at] != 0 || block[at + 1] != 0; at += 2) {
    text.push_back(static_cast<char16_t>(block[at] | (block[at + 1] << 8)));
  }
  return text;
}

// The name sits at byte 0, the value at byte 514, and the type in the two bytes at 16900 of a
// 16902-byte block. rdExpandString is written as 2, 0, and decoding gives back the same variable.
TEST(VariableBlock, LayoutAndRoundTrip) {
  const ClipboardVariable variable{u"Päth", u"C:\\a;%X%", TRegDataType::rdExpandString};
  const auto block = EncodeVariableBlock(variable);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 16902u);
  EXPECT_EQ(FieldText(*block, 0), u"Päth");
  EXPECT_EQ((*block)[2], 0xE4);  // little-endian
  EXPECT_EQ(FieldText(*block, 514), u"C:\\a;%X%");
  EXPECT_EQ((*block)[16900], 2);
  EXPECT_EQ((*block)[16901], 0);
  EXPECT_EQ(DecodeVariableBlock(*block), variable);
}

// The fields hold 257 and 8193 units, each keeping one for a terminator. A 256-unit name and an
// 8192-unit value are therefore the limit, and a single extra unit in either means no block is
// made.
TEST(VariableBlock, WhatDoesNotFitIsNotEncoded) {
  const std::u16string name256(256, u'N');
  const std::u16string value8192(8192, u'v');
  const auto full = EncodeVariableBlock({name256, value8192, TRegDataType::rdString});
  ASSERT_TRUE(full);
  EXPECT_EQ(DecodeVariableBlock(*full), (ClipboardVariable{name256, value8192, TRegDataType::rdString}));
  EXPECT_FALSE(EncodeVariableBlock({name256 + u"N", u"v", TRegDataType::rdString}));
  EXPECT_FALSE(EncodeVariableBlock({u"N", value8192 + u"v", TRegDataType::rdString}));
}

// Decoding never reads past a field: with no terminator at all, the name comes back as all 257
// units and the value as all 8193.
TEST(VariableBlock, ForeignBlocksAreReadWithinTheirFields) {
  std::vector<std::uint8_t> block(16902, 0xFF);  // no terminator anywhere
  block[16900] = 1;
  const auto read = DecodeVariableBlock(block);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, std::u16string(257, u'\xFFFF'));
  EXPECT_EQ(read->value, std::u16string(8193, u'\xFFFF'));

  std::vector<std::uint8_t> larger = *EncodeVariableBlock({u"A", u"b", TRegDataType::rdString});
  // A larger block decodes too; the bytes after the layout are not looked at by this check.
  larger.resize(17000, 0x41);  // the system rounds blocks up
  EXPECT_TRUE(DecodeVariableBlock(larger));

  struct Case {
    const char* what;
    std::size_t size;
    std::uint8_t type;
    bool named;
  };
  // Rejected are a block even one byte short, an empty one, an empty name, and type bytes 0 and 3.
  for (const Case& c : {Case{"one byte short", 16901, 1, true}, Case{"empty", 0, 1, true},
                        Case{"no name", 16902, 1, false}, Case{"unknown type", 16902, 3, true},
                        Case{"type zero", 16902, 0, true}}) {
    // Zero-filled, so unset bytes act as terminators and as type 0; for size 0 the vector ends
    // empty.
    std::vector<std::uint8_t> bad(std::max<std::size_t>(c.size, 1), 0);
    bad.resize(c.size);
    // Only blocks reaching byte 16900 get a type, and the name's first byte is set except in the
    // "no name" case.
    if (c.size > 16900) bad[16900] = c.type;
    if (c.named && c.size > 2) bad[0] = 'A';
    EXPECT_FALSE(DecodeVariableBlock(bad)) << c.what;
  }
}

// Both scopes hold PATH with different types. sys has a read-only RO, and only user has EXP.
class Transfer : public TwoTrees {
 protected:
  Transfer() {
    // sys PATH is rdExpandString and user PATH is rdString, so a paste between them shows which
    // type survives.
    sys.AddVariable(u"PATH", u"s1;s2", TRegDataType::rdExpandString, false);
    sys.AddVariable(u"RO", u"r", TRegDataType::rdString, true);
    user.AddVariable(u"PATH", u"u1;u2", TRegDataType::rdString, false);
    user.AddVariable(u"EXP", u"%PATH%", TRegDataType::rdExpandString, false);
    user.AddVariable(u"RO", u"mine", TRegDataType::rdString, false);
  }
  // A node that gets no block yields an empty vector, which the paste then rejects as too short.
  std::vector<std::uint8_t> Copied(const TETree& tree, const TNode& node) {
    CopiedNode copied = CopyNode(tree, node);
    return copied.block.value_or(std::vector<std::uint8_t>{});
  }
};

// A variable gives both "NAME=value" text and a block, while an element gives its own text and no
// block.
TEST_F(Transfer, CopyOffersTheBlockForVariablesAndTextForEveryNode) {
  const CopiedNode variable = CopyNode(user, Var(user, u"PATH"));
  EXPECT_EQ(variable.text, u"PATH=u1;u2");
  ASSERT_TRUE(variable.block);
  EXPECT_EQ(DecodeVariableBlock(*variable.block),
            (ClipboardVariable{u"PATH", u"u1;u2", TRegDataType::rdString}));
  const CopiedNode element = CopyNode(user, Elem(user, u"PATH", 1));
  EXPECT_EQ(element.text, u"u2");
  EXPECT_FALSE(element.block);

  // Too big for the block: text only, never a cut value.
  user.AddVariable(u"LONG", std::u16string(8193, u'x'), TRegDataType::rdString, false);
  // An 8193-unit value exceeds the value field, so only the full text is offered.
  const CopiedNode big = CopyNode(user, Var(user, u"LONG"));
  EXPECT_FALSE(big.block);
  EXPECT_EQ(big.text, u"LONG=" + std::u16string(8193, u'x'));
}

// Paste sequence: a new variable, then an existing one refused with No, then an existing one
// accepted with Yes. It ends with an undo of the last paste.
TEST_F(Transfer, PasteAddsOrReplacesAfterAskingAsOneStep) {
  // New here: created with the copied type.
  ASSERT_TRUE(PasteVariableBlock(sys, Copied(user, Var(user, u"EXP")), prompts));
  EXPECT_EQ(sys.GetVariableType(Var(sys, u"EXP")), TRegDataType::rdExpandString);
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"EXP")), u"EXP=%PATH%");
  EXPECT_EQ(sys.GetFocusedNode(), &Var(sys, u"EXP"));
  // A successful paste moves the stack position by 2 and shows no prompt when the name is new.
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_TRUE(prompts.shown.empty());

  // Existing: asked; No changes nothing.
  prompts.answer = ModalResult::No;
  // The No answer leaves the value and the stack position where they were.
  EXPECT_FALSE(PasteVariableBlock(sys, Copied(user, Var(user, u"PATH")), prompts));
  EXPECT_EQ(prompts.shown.back(), u"Variable 'PATH' already exists\r\nDo you want to overwrite it?");
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"PATH")), u"PATH=s1;s2");
  EXPECT_EQ(stack.GetPos(), 2);

  // Yes: the value is replaced and the type stays the target's own.
  prompts.answer = ModalResult::Yes;
  // After Yes, the value is the copied one but the variable keeps rdExpandString, the target's
  // type, rather than the copied rdString.
  ASSERT_TRUE(PasteVariableBlock(sys, Copied(user, Var(user, u"PATH")), prompts));
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"PATH")), u"PATH=u1;u2");
  EXPECT_EQ(sys.GetVariableType(Var(sys, u"PATH")), TRegDataType::rdExpandString);
  // Two more for this paste, 4 in all; the single Undo below brings back the old value.
  EXPECT_EQ(stack.GetPos(), 4);
  stack.Undo();
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"PATH")), u"PATH=s1;s2");
}

// Each refusal shows exactly one prompt and records nothing, so the stack stays at 0 throughout.
TEST_F(Transfer, PasteRefusesWhatWouldBeLost) {
  const std::size_t asked = prompts.shown.size();
  // A read-only variable is never saved.
  EXPECT_FALSE(PasteVariableBlock(sys, Copied(user, Var(user, u"RO")), prompts));
  EXPECT_EQ(prompts.shown.size(), asked + 1);
  EXPECT_EQ(prompts.shown.back(), u"Variable 'RO' is read-only");
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"RO")), u"RO=r");
  // A block shorter than the layout is nothing.
  std::vector<std::uint8_t> shortBlock = Copied(user, Var(user, u"EXP"));
  // The valid 16902-byte block cut by one byte is refused without creating EXP.
  shortBlock.resize(16901);
  EXPECT_FALSE(PasteVariableBlock(sys, shortBlock, prompts));
  EXPECT_FALSE(sys.IsExist(u"EXP"));
  // A name Windows cannot carry, and a value with a control character that
  // no row would show.
  for (const ClipboardVariable& foreign : {ClipboardVariable{u"test=", u"1", TRegDataType::rdString},
                                           ClipboardVariable{u"NEW", u"a\r\nb", TRegDataType::rdString}}) {
    // The prompt list is emptied per case, so the count of 1 is that case's own message.
    prompts.shown.clear();
    EXPECT_FALSE(PasteVariableBlock(sys, *EncodeVariableBlock(foreign), prompts));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(sys.IsExist(foreign.name));
  }
  // None of the refused pastes recorded a step.
  EXPECT_EQ(stack.GetPos(), 0);
}

}  // namespace
}  // namespace zelkora::testing
