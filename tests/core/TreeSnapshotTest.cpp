// The snapshot stream: every record and node state survives, damage is an
// error that leaves the tree as it was.
#include <gtest/gtest.h>

#include "core/TreeFixture.h"
#include "model/ByteStream.h"

namespace zelkora::testing {
namespace {

using Snapshots = TwoTrees;

// Everything a node carries, in document order.
std::vector<std::u16string> Describe(const TETree& tree) {
  std::vector<std::u16string> lines;
  const auto states = [](const TreeNode& node) {
    return std::u16string(node.IsExpanded() ? u"E" : u"-") + (node.IsVisible() ? u"V" : u"-") +
           (node.IsSelected() ? u"S" : u"-");
  };
  for (const auto& variable : tree.Variables()) {
    std::u16string line = u"[" + tree.GetVariableName(*variable) + u"]";
    line += static_cast<char16_t>(u'0' + static_cast<int>(tree.GetVariableType(*variable)));
    line += tree.GetVariableReadOnly(*variable) ? u"R" : u"w";
    line += tree.IsValid(*variable) ? u"ok" : u"bad";
    lines.push_back(line + states(*variable));
    for (const auto& element : variable->Children()) {
      lines.push_back(u"  [" + tree.GetElement(*element) + u"]" + (tree.IsValid(*element) ? u"ok" : u"bad") +
                      states(*element));
    }
  }
  return lines;
}

TEST_F(Snapshots, EveryRecordAndStateSurvives) {
  fileSystem.AddDirectory(u"C:\\");
  user.AddVariable(u"", u"default", TRegDataType::rdString, false);
  user.AddVariable(u"\U0001F600\u00E9", u"\U00010348;;C:\\missing", TRegDataType::rdExpandString, false);
  user.AddVariable(u"RO", u"C:\\missing", TRegDataType::rdString, true);
  user.AddVariable(u"NOELEM", u"x", TRegDataType::rdString, false);
  user.ActivateNode(&Elem(user, u"NOELEM", 0));
  user.DeleteSelectedNodes();  // a variable left without elements
  user.Verify();
  user.ShowReadOnly(false);
  user.SetExpanded(Var(user, u"\U0001F600\u00E9"), true);
  user.ActivateNode(&Elem(user, u"\U0001F600\u00E9", 2));

  const std::vector<std::u16string> before = Describe(user);
  const std::vector<std::uint8_t> stream = user.WriteSnapshot();
  TETree copy({registry, fileSystem, prompts}, nullptr);
  copy.ReadSnapshot(stream);
  EXPECT_EQ(Describe(copy), before);
  EXPECT_EQ(copy.GetFocusedNode(), nullptr);
  copy.FocusByIndex(user.GetFocusIndex());
  EXPECT_EQ(copy.GetNodeAsText(*copy.GetFocusedNode()), u"C:\\missing");
  EXPECT_EQ(copy.WriteSnapshot(), stream);
}

TEST_F(Snapshots, DamagedStreamsAreRefusedAndChangeNothing) {
  user.AddVariable(u"PATH", u"C:\\a;C:\\b", TRegDataType::rdString, false);
  const std::vector<std::uint8_t> good = user.WriteSnapshot();
  TETree target({registry, fileSystem, prompts}, nullptr);
  target.AddVariable(u"KEPT", u"k", TRegDataType::rdString, false);

  std::vector<std::vector<std::uint8_t>> damaged;
  for (std::size_t cut = 0; cut < good.size(); ++cut) damaged.emplace_back(good.begin(), good.begin() + cut);
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0);
  damaged.push_back(trailing);
  std::vector<std::uint8_t> hugeCount = good;
  hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
  damaged.push_back(hugeCount);
  std::vector<std::uint8_t> badState = good;
  badState[4] = 0x80;
  damaged.push_back(badState);
  std::vector<std::uint8_t> badType = good;
  badType[5] = 7;
  damaged.push_back(badType);

  for (const auto& stream : damaged) {
    EXPECT_THROW(target.ReadSnapshot(stream), StreamFormatError) << stream.size();
    EXPECT_EQ(Dump(target), u"KEPT=k");
  }
  target.ReadSnapshot(good);
  EXPECT_EQ(Dump(target), u"PATH=C:\\a;C:\\b");
}

TEST_F(Snapshots, UndoStepsShareUnchangedVariables) {
  for (int i = 0; i < 50; ++i) {
    std::u16string name(i / 26 + 1, u'x');
    name.push_back(static_cast<char16_t>(u'A' + i % 26));
    sys.AddVariable(name, std::u16string(200, u'v'), TRegDataType::rdString, false);
  }
  user.AddVariable(u"U", u"C:\\u", TRegDataType::rdString, false);
  stack.Push(sys, user);
  const std::size_t oneStep = stack.MemoryBytes();
  for (int i = 0; i < 10; ++i) {
    user.ActivateNode(&Elem(user, u"U", 0));
    user.SetElement(u"C:\\u" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  }
  // Ten more steps cost far less than one more copy of the trees: only the
  // edited variable is stored anew.
  EXPECT_LT(stack.MemoryBytes(), oneStep + oneStep / 2);
  for (int i = 0; i < 11; ++i) stack.Undo();
  EXPECT_EQ(user.GetValueByName(u"U"), u"C:\\u");
  EXPECT_EQ(sys.Variables().size(), 50u);
}

}  // namespace
}  // namespace zelkora::testing
