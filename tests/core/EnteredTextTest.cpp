// What enters the tree from the user's keyboard, clipboard or drag: the
// window shows exactly the elements and names a save will write, and refuses
// what Windows or the registry would take differently.
#include <gtest/gtest.h>

#include <functional>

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
      // A quote left open would run on over the ";" after the element.
      {u"\"D:\\x", true, std::nullopt},
      {u"D:\\x\r\n\"D:\\y", true, std::nullopt},
      {u"D:\\x;\"D:\\y;D:\\z", true, std::nullopt},
      {u"a\"b\"c;\"d;e\"", true, Texts{u"a\"b\"c", u"\"d;e\""}},
      {u"\"D:\\x", false, Texts{u"\"D:\\x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElementsOfEnteredText(c.text, c.split), c.elements)
        << std::string(c.text.begin(), c.text.end()) << " split " << c.split;
    EXPECT_EQ(EnteredTextRefusal(c.text, c.split).empty(), c.elements.has_value())
        << std::string(c.text.begin(), c.text.end()) << " split " << c.split;
  }
  EXPECT_EQ(EnteredTextRefusal(u"D:\\x\n\"D:\\y", true), UnbalancedQuoteMessage(u"\"D:\\y"));
  EXPECT_EQ(EnteredTextRefusal(u"\"D:\\y\x01", true), ControlCharacterMessage());
}

TEST(EnteredText, APathIsQuotedWhereItsSemicolonWouldEndIt) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"C:\\Tools;Old\\tool.exe", u"\"C:\\Tools;Old\\tool.exe\""},
      {u"C:\\Tools\\tool.exe", u"C:\\Tools\\tool.exe"},
      {u"\\\\server\\a;b", u"\"\\\\server\\a;b\""},
      // No path holds a quote: left as it is, the entry rules refuse it.
      {u"C:\\a\"b;c", u"C:\\a\"b;c"},
  };
  for (const auto& [path, element] : cases) EXPECT_EQ(PathAsElement(path), element);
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

// F7 and F8: a chosen path holding ";" stays one element through a save.
TEST_F(Entering, AChosenPathStaysOneElement) {
  user.ActivateNode(&Elem(user, u"PATH", 0));
  user.SetElement(u"C:\\Tools;Old\\tool.exe");
  EXPECT_EQ(Elements(user, Var(user, u"PATH")), Texts{u"\"C:\\Tools;Old\\tool.exe\""});
  EXPECT_EQ(Reloaded(u"PATH"), Texts{u"\"C:\\Tools;Old\\tool.exe\""});
  EXPECT_EQ(stack.GetPos(), 2);
  // A value that is never split takes the path as it is.
  user.ActivateNode(&Elem(user, u"WHOLE", 0));
  user.SetElement(u"C:\\Tools;Old");
  EXPECT_EQ(Reloaded(u"WHOLE"), Texts{u"C:\\Tools;Old"});
  EXPECT_TRUE(prompts.shown.empty());
}

// An element whose quote is never closed would take in the elements after
// it on the next load: refused wherever text enters, with the element named.
TEST_F(Entering, AnUnclosedQuoteIsRefusedBeforeItSwallowsItsNeighbours) {
  const std::u16string before = Dump(user);
  struct Case {
    const char* what;
    std::function<void()> enter;
    std::u16string_view named;
  };
  const Case cases[] = {
      {"added after an element",
       [&] {
         user.ActivateNode(&Elem(user, u"LIST", 0));
         user.UndoableAddElement(u"\"C:\\x");
       },
       u"\"C:\\x"},
      {"pasted lines", [&] { user.UndoableAddElement(u"C:\\x\r\n\"C:\\y"); }, u"\"C:\\y"},
      {"edited in place", [&] { user.AcceptEdit(Elem(user, u"LIST", 1), u"y;\"C:\\x"); }, u"\"C:\\x"},
      {"a chosen path",
       [&] {
         user.ActivateNode(&Elem(user, u"LIST", 0));
         user.SetElement(u"C:\\a\"b;c");
       },
       u"C:\\a\"b;c"},
  };
  for (const Case& c : cases) {
    prompts.shown.clear();
    c.enter();
    EXPECT_EQ(prompts.shown, Texts{UnbalancedQuoteMessage(c.named)}) << c.what;
    EXPECT_EQ(Dump(user), before) << c.what;
    EXPECT_EQ(stack.GetPos(), 0) << c.what;
  }
  // A value that is never split holds a quote as plain text.
  prompts.shown.clear();
  user.AcceptEdit(Elem(user, u"WHOLE", 0), u"\"w");
  EXPECT_EQ(Reloaded(u"WHOLE"), Texts{u"\"w"});
  EXPECT_TRUE(prompts.shown.empty());
}

// A stored value may end in an element with an unclosed quote: it loads,
// saves back unchanged, and takes nothing after it.
TEST_F(Entering, AStoredUnclosedQuoteKeepsItsValueAndTakesNothingAfterIt) {
  const std::u16string stored = u"C:\\b;\"C:\\x;C:\\a";
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"OPEN", stored, RegType::ExpandString);
  registry.SetText(RegRoot::CurrentUser, kUserKey, u"OTHER", u"o", RegType::String);
  user.LoadFromRegistry(RegRoot::CurrentUser, kUserKey);
  ASSERT_EQ(Elements(user, Var(user, u"OPEN")), (Texts{u"C:\\b", u"\"C:\\x;C:\\a"}));
  user.ActivateNode(&Elem(user, u"OTHER", 0));
  user.UndoableAddElement(u"p");
  user.SaveToRegistry();
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kUserKey, u"OPEN"), stored);

  prompts.shown.clear();
  user.ActivateNode(&Elem(user, u"OPEN", 1));
  user.UndoableAddElement(u"C:\\y");
  EXPECT_EQ(prompts.shown, Texts{UnbalancedQuoteMessage(u"\"C:\\x;C:\\a")});
  EXPECT_EQ(Elements(user, Var(user, u"OPEN")), (Texts{u"C:\\b", u"\"C:\\x;C:\\a"}));
  // Before it, or with its quote closed, the elements stay as shown.
  user.ActivateNode(&Elem(user, u"OPEN", 0));
  user.UndoableAddElement(u"C:\\y");
  user.AcceptEdit(Elem(user, u"OPEN", 2), u"\"C:\\x;C:\\a\"");
  user.ActivateNode(&Elem(user, u"OPEN", 2));
  user.UndoableAddElement(u"C:\\z");
  const Texts shown = Elements(user, Var(user, u"OPEN"));
  EXPECT_EQ(shown, (Texts{u"C:\\b", u"C:\\y", u"\"C:\\x;C:\\a\"", u"C:\\z"}));
  EXPECT_EQ(Reloaded(u"OPEN"), shown);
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
