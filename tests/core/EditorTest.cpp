#include "ui/Editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "doubles/FakeFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "ui/Translate.h"

namespace zelkora {
namespace {

// Answers Yes, but moves the focus to another tree first, as a dialog
// closing over the window may.
class FocusMovingPrompts : public testing::ScriptedPrompts {
 public:
  ModalResult AskYesNo(std::u16string_view text) override {
    if (onAsk) onAsk();
    return ScriptedPrompts::AskYesNo(text);
  }
  std::function<void()> onAsk;
};

TEST(Editor, ConfirmedDeleteActsOnTheTreeItAskedAbout) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::LocalMachine, TEditor::kSystemKey, u"SysVar", u"x");
  registry.SetText(RegRoot::CurrentUser, TEditor::kUserKey, u"PATH", u"%systemroot%\\bin;C:\\b");
  testing::FakeFileSystem fileSystem;
  FocusMovingPrompts prompts;
  TExclusions exclusions;
  TEditor editor({registry, fileSystem, prompts}, EditorSystem{}, exclusions);
  editor.Start(true);

  // An element whose text holds "%s"-like references is named as it is.
  TETree& user = editor.UserTree();
  editor.EnterTree(user);
  user.ActivateNode(user.FindVariable(u"PATH")->Children()[0].get());
  editor.DeleteFocused(true);
  EXPECT_EQ(prompts.shown.back(), u"Are you sure you want to delete value '%systemroot%\\bin' from the variable 'PATH'?");
  EXPECT_EQ(user.GetVariableValue(*user.FindVariable(u"PATH")), u"C:\\b");

  TETree& sys = editor.SystemTree();
  editor.EnterTree(sys);
  sys.ActivateNode(sys.FindVariable(u"SysVar"));
  prompts.onAsk = [&] { editor.EnterTree(user); };
  editor.DeleteFocused(true);
  EXPECT_FALSE(sys.IsExist(u"SysVar"));
  EXPECT_TRUE(user.IsExist(u"PATH"));
}

TEST(Translate, FormatTextFillsPlaceholdersInOnePass) {
  struct Case {
    std::u16string_view templ;
    std::initializer_list<std::u16string_view> arguments;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"value '%s' from '%s'", {u"%s and %s", u"PATH"}, u"value '%s and %s' from 'PATH'"},
      {u"'%s' and '%s'", {u"one"}, u"'one' and '%s'"},
      {u"no placeholder", {u"x"}, u"no placeholder"},
      {u"%s%s", {u"a", u"b", u"c"}, u"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.templ, c.arguments), c.expected);
}

}  // namespace
}  // namespace zelkora
