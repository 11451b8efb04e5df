// What enters the tree from the user's keyboard, clipboard or drag: the
// window shows exactly the elements and names a save will write, and refuses
// what Windows or the registry would take differently.
#include <gtest/gtest.h>

#include "core/TreeFixture.h"
#include "dialogs/NewVariableRules.h"
#include "model/EnteredText.h"
#include "model/VariableNameRules.h"

namespace zelkora::testing {
namespace {

using Texts = std::vector<std::u16string>;

TEST(EnteredText, BecomesTheElementsASaveWouldWrite) {
  struct Case {
    std::u16string_view text;
    bool split;
    std::optional<Texts> elements;
  };
  const Case cases[] = {
      {u"D:\\one;D:\\two", true, Texts{u"D:\\one", u"D:\\two"}},
      {u"D:\\one;D:\\two", false, Texts{u"D:\\one;D:\\two"}},
      {u"\"D:\\a;b\";D:\\c", true, Texts{u"\"D:\\a;b\"", u"D:\\c"}},
      {u"D:\\one\r\nD:\\two\r\n", true, Texts{u"D:\\one", u"D:\\two"}},
      {u"\nD:\\one\r\rD:\\two;D:\\three\n", true, Texts{u"D:\\one", u"D:\\two", u"D:\\three"}},
      {u"\r\n", true, Texts{u""}},
      {u";", true, Texts{u"", u""}},
      {u"a\tb", true, Texts{u"a\tb"}},
      {u"a\tb", false, Texts{u"a\tb"}},
      {u"D:\\one\r\nD:\\two", false, std::nullopt},
      {u"D:\\\x01one", true, std::nullopt},
      {u"D:\\one\r\nD:\\\x1Btwo", true, std::nullopt},
      {std::u16string_view(u"a\0b", 3), true, std::nullopt},
      {u"a\x7F", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElementsOfEnteredText(c.text, c.split), c.elements)
        << std::string(c.text.begin(), c.text.end()) << " split " << c.split;
  }
}

TEST(VariableNames, WhatWindowsCannotCarryIsRefused) {
  const std::u16string atLimit(kMaxVariableNameLength, u'N');
  struct Case {
    std::u16string name;
    bool good;
  };
  const Case cases[] = {
      {u"PATH", true},         {u"Program Files(x86)", true}, {u"Stra\u00DFe", true},  {atLimit, true},
      {u"", false},            {u"test=", false},             {u"=C:", false},         {u"a=b", false},
      {std::u16string(u"a\0b", 3), false},                    {atLimit + u"N", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!VariableNameProblem(c.name).has_value(), c.good) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(VariableNameProblem(u"test="), u"A variable name can not contain \"=\"");
}

class Entering : public TwoTrees {
 protected:
  Entering() {
    user.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
    user.AddVariable(u"PATH", u"C:\\a", TRegDataType::rdExpandString, false);
    user.AddVariable(u"WHOLE", u"w", TRegDataType::rdString, false);
    user.AddVariable(u"LIST", u"x;y", TRegDataType::rdString, false);
    user.AddVariable(u"REF", u"%LIST%;C:\\z", TRegDataType::rdExpandString, false);
    exclusions.Add(u"WHOLE", false, true);
  }
  // The elements the key gives back after the tree is saved and loaded.
  Texts Reloaded(std::u16string_view name) {
    registry.CreateKey(RegRoot::CurrentUser, kUserKey);
    user.SaveToRegistry();
    TETree fresh({registry, fileSystem, prompts}, nullptr);
    fresh.SetExclusions(&exclusions);
    fresh.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
    return Elements(fresh, Var(fresh, name));
  }
};

TEST_F(Entering, PastedAndTypedTextShowsTheElementsThatASaveWrites) {
  user.ActivateNode(&Var(user, u"PATH"));
  user.UndoableAddElement(u"D:\\one;D:\\two\r\nD:\\three\r\n");
  EXPECT_EQ(stack.GetPos(), 2);
  EXPECT_EQ(user.GetFocusedNode(), &Elem(user, u"PATH", 0));
  user.AcceptEdit(Elem(user, u"PATH", 3), u"C:\\b\nC:\\c");
  EXPECT_EQ(stack.GetPos(), 4);
  const Texts shown = Elements(user, Var(user, u"PATH"));
  EXPECT_EQ(shown, (Texts{u"D:\\one", u"D:\\two", u"D:\\three", u"C:\\b", u"C:\\c"}));
  EXPECT_EQ(Reloaded(u"PATH"), shown);

  // Inlining a reference to a list gives its elements.
  user.ActivateNode(&Elem(user, u"REF", 0));
  user.UndoableInline();
  EXPECT_EQ(Elements(user, Var(user, u"REF")), (Texts{u"x", u"y", u"C:\\z"}));
  EXPECT_EQ(Reloaded(u"REF"), (Texts{u"x", u"y", u"C:\\z"}));
}

TEST_F(Entering, ControlCharactersAreRefusedAndNothingChanges) {
  const std::u16string before = Dump(user);
  user.ActivateNode(&Var(user, u"PATH"));
  user.UndoableAddElement(u"D:\\\x01one");
  user.AcceptEdit(Elem(user, u"PATH", 0), u"C:\\b\x1B");
  user.AcceptEdit(Elem(user, u"WHOLE", 0), u"one\r\ntwo");
  EXPECT_EQ(Dump(user), before);
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_EQ(prompts.shown, Texts(3, ControlCharacterMessage()));
}

TEST_F(Entering, NamesWindowsCannotCarryAreRefusedWhereverTheyEnter) {
  prompts.shown.clear();
  user.AcceptEdit(Var(user, u"WHOLE"), u"test=");
  EXPECT_EQ(prompts.shown, Texts{u"A variable name can not contain \"=\""});
  EXPECT_TRUE(user.IsExist(u"WHOLE"));
  EXPECT_EQ(stack.GetPos(), 0);
  EXPECT_EQ(NewVariableNameProblem(u"test=", user), u"A variable name can not contain \"=\"");
  EXPECT_EQ(NewVariableNameProblem(std::u16string(kMaxVariableNameLength + 1, u'N'), user),
            u"The variable name is longer than Windows allows");
}

}  // namespace
}  // namespace zelkora::testing
