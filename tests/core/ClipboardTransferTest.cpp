// What Copy and Paste make of a tree.
#include "editor/ClipboardTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/TreeFixture.h"
#include "editor/ClipboardBlock.h"

namespace zelkora::testing {
namespace {

// sys and user both hold PATH but with different types; only sys RO is read-only, and EXP exists
// in user alone.
class Transfer : public TwoTrees {
 protected:
  Transfer() {
    sys.AddVariable(u"PATH", u"s1;s2", TRegDataType::rdExpandString, false);
    sys.AddVariable(u"RO", u"r", TRegDataType::rdString, true);
    user.AddVariable(u"PATH", u"u1;u2", TRegDataType::rdString, false);
    user.AddVariable(u"EXP", u"%PATH%", TRegDataType::rdExpandString, false);
    user.AddVariable(u"RO", u"mine", TRegDataType::rdString, false);
  }
  // Returns an empty vector when CopyNode offers no block, which a paste then treats as too short.
  std::vector<std::uint8_t> Copied(const TETree& tree, const TreeNode& node) {
    CopiedNode copied = CopyNode(tree, node);
    return copied.block.value_or(std::vector<std::uint8_t>{});
  }
};

// Copying a variable offers "NAME=value" text plus a block that decodes to the same name, value
// and type. Copying an element offers only its own text.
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
  // At 8193 units the value no longer fits the block's 8192-unit limit, so the copy carries the
  // full text and no block.
  const CopiedNode big = CopyNode(user, Var(user, u"LONG"));
  EXPECT_FALSE(big.block);
  EXPECT_EQ(big.text, u"LONG=" + std::u16string(8193, u'x'));
}

// A new name is created with the copied type and focused, without a prompt. An existing name asks
// first, and No leaves value and stack untouched.
TEST_F(Transfer, PasteAddsOrReplacesAfterAskingAsOneStep) {
  // New here: created with the copied type.
  ASSERT_TRUE(PasteVariableBlock(sys, Copied(user, Var(user, u"EXP")), prompts));
  EXPECT_EQ(sys.GetVariableType(Var(sys, u"EXP")), TRegDataType::rdExpandString);
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"EXP")), u"EXP=%PATH%");
  EXPECT_EQ(sys.GetFocusedNode(), &Var(sys, u"EXP"));
  // One successful paste advances the stack position by 2.
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_TRUE(prompts.shown.empty());

  // Existing: asked; No changes nothing.
  prompts.answer = ModalResult::No;
  EXPECT_FALSE(PasteVariableBlock(sys, Copied(user, Var(user, u"PATH")), prompts));
  EXPECT_EQ(prompts.shown.back(), u"Variable 'PATH' already exists\r\nDo you want to overwrite it?");
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"PATH")), u"PATH=s1;s2");
  EXPECT_EQ(stack.GetPos(), 2);
}

// As a restore would: the pasted variable's value and type, both ways, in
// one undo step, and the save writes that type.
TEST_F(Transfer, PasteOverAnExistingVariableTakesItsValueAndType) {
  // The user key exists in the fake registry so SaveToRegistry below has somewhere to write.
  registry.CreateKey(RegRoot::CurrentUser, kUserKey);
  prompts.answer = ModalResult::Yes;
  struct Case {
    TETree& from;
    TETree& into;
    TRegDataType type;
    std::uint32_t stored;
  };
  // Each row copies PATH from one scope and pastes over the other's PATH. The expected type is the
  // source's, and stored is the matching registry type.
  const Case cases[] = {{sys, user, TRegDataType::rdExpandString, RegType::ExpandString},
                        {user, sys, TRegDataType::rdString, RegType::String}};
  for (const Case& c : cases) {
    const std::u16string pasted = c.from.GetNodeAsText(Var(c.from, u"PATH"));
    const std::u16string before = c.into.GetNodeAsText(Var(c.into, u"PATH"));
    const TRegDataType typeBefore = c.into.GetVariableType(Var(c.into, u"PATH"));
    // The position is read per row because each row starts from whatever the previous row left on
    // the stack.
    const std::int32_t position = stack.GetPos();
    ASSERT_TRUE(PasteVariableBlock(c.into, Copied(c.from, Var(c.from, u"PATH")), prompts));
    EXPECT_EQ(c.into.GetNodeAsText(Var(c.into, u"PATH")), pasted);
    EXPECT_EQ(c.into.GetVariableType(Var(c.into, u"PATH")), c.type);
    // A paste over an existing variable moves the position by 2, and the single Undo below
    // restores both the old value and the old type.
    EXPECT_EQ(stack.GetPos(), position + 2);
    stack.Undo();
    EXPECT_EQ(c.into.GetNodeAsText(Var(c.into, u"PATH")), before);
    EXPECT_EQ(c.into.GetVariableType(Var(c.into, u"PATH")), typeBefore);
  }
  // After the loop both rows are undone, so this pastes sys PATH (rdExpandString, "s1;s2") into
  // user again to check what the save writes.
  ASSERT_TRUE(PasteVariableBlock(user, Copied(sys, Var(sys, u"PATH")), prompts));
  user.SaveToRegistry();
  EXPECT_EQ(registry.GetType(RegRoot::CurrentUser, kUserKey, u"PATH"), RegType::ExpandString);
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kUserKey, u"PATH"), u"s1;s2");
}

// Every refusal shows one message and changes nothing, so the stack position stays at 0 through
// the whole test.
TEST_F(Transfer, PasteRefusesWhatWouldBeLost) {
  const std::size_t asked = prompts.shown.size();
  // A read-only variable is never saved.
  EXPECT_FALSE(PasteVariableBlock(sys, Copied(user, Var(user, u"RO")), prompts));
  EXPECT_EQ(prompts.shown.size(), asked + 1);
  EXPECT_EQ(prompts.shown.back(), u"Variable 'RO' is read-only");
  EXPECT_EQ(sys.GetNodeAsText(Var(sys, u"RO")), u"RO=r");
  // A block shorter than the layout is nothing.
  std::vector<std::uint8_t> shortBlock = Copied(user, Var(user, u"EXP"));
  // One byte under the 16902-byte layout makes the block unreadable, so EXP is not created.
  shortBlock.resize(16901);
  EXPECT_FALSE(PasteVariableBlock(sys, shortBlock, prompts));
  EXPECT_FALSE(sys.IsExist(u"EXP"));
  // A name Windows cannot carry, and a value with a control character that
  // no row would show.
  for (const ClipboardVariable& foreign : {ClipboardVariable{u"test=", u"1", TRegDataType::rdString},
                                           ClipboardVariable{u"NEW", u"a\r\nb", TRegDataType::rdString}}) {
    // Clearing per case makes the count of 1 refer to this case's message alone.
    prompts.shown.clear();
    EXPECT_FALSE(PasteVariableBlock(sys, *EncodeVariableBlock(foreign), prompts));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(sys.IsExist(foreign.name));
  }
  EXPECT_EQ(stack.GetPos(), 0);
}

}  // namespace
}  // namespace zelkora::testing
