// The in-place editor and its completion popup inside the real main window,
// driven with the messages the keyboard and the mouse would send.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DialogDriver.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {
namespace {

using ::testing::ElementsAre;
using C = CommandId;
using T = TContentAssistType;

// Registry paths under the current-user and local-machine roots that SetUp fills; the tree under
// test, userView, shows the variables of the first one.
constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Each test gets a fresh main window over an in-memory registry with two user variables (PATH, an
// expand string with elements C:\a and C:\b, and TEMP, set without that type) and three system
// ones, plus a fake file system whose entries feed the path completion. Keys and characters are
// sent straight to the editor's window, so their effect is in place as soon as SendMessageW
// returns.
class TreeEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // PATH's elements come from splitting this text at ';': element 0 is C:\a and element 1 is
    // C:\b, as the tests below expect.
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;C:\\b", RegType::ExpandString);
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    // System Path differs from user PATH only in case; the completion test expects the two to give
    // a single %PATH% entry.
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"Path", u"C:\\Windows", RegType::ExpandString);
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"PATHEXT", u".COM;.EXE");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"SystemRoot", u"C:\\Windows");
    fileSystem.AddDirectory(u"C:\\Windows\\System32");
    fileSystem.AddDirectory(u"C:\\WinApps");
    fileSystem.AddFile(u"C:\\winlog.txt");
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {}, true};
    window = std::make_unique<TfrmMain>(services);
    // The window is shown so that focus, visibility and item rectangles are real; Pump then
    // dispatches what showing and start-up posted.
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    Pump();
  }
  void TearDown() override {
    // The keyboard state belongs to the thread and outlives the window, so Ctrl is released here
    // to keep a test that failed mid-shortcut from leaking it into the next.
    SetCtrl(false);
    window.reset();
  }

  // Dispatches every message already queued for the thread and returns once the queue is empty; it
  // does not wait for messages still to come.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Sets or clears the down bit 0x80 for the generic and the left Control key in the thread's
  // keyboard state, so GetKeyState inside the editor sees Ctrl held without any real key press.
  static void SetCtrl(bool down) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = down ? 0x80 : 0;
    state[VK_LCONTROL] = state[VK_CONTROL];
    SetKeyboardState(state);
  }

  TreeView& view() { return window->userView(); }
  TETree& tree() { return window->editor().UserTree(); }

  // Focuses the variable (or its element) and opens the editor with F2.
  void Edit(std::u16string_view name, int element = -1) {
    // The tree gets the focus first and the queue is pumped, so the activation and the edit
    // command act on a focused view; element indexes the variable's children, and -1 edits the
    // name itself.
    SetFocus(view().hwnd());
    Pump();
    TreeNode* node = tree().FindVariable(name);
    ASSERT_NE(node, nullptr);
    if (element >= 0) node = node->Children()[static_cast<std::size_t>(element)].get();
    tree().ActivateNode(node);
    Pump();
    window->RunCommand(C::EditEditAsText);
    ASSERT_NE(editor(), nullptr);
  }

  TETreeEdit* editor() { return view().InPlaceEdit(); }
  HWND edit() { return editor()->hwnd(); }
  TContentAssist& popup() { return *editor()->ContentAssist(); }
  // The popup counts as shown only when its own state and its window's visibility agree.
  bool PopupShown() { return popup().IsVisible() && IsWindowVisible(popup().window()); }

  void Type(std::wstring_view text) {
    // Each character goes as a lone WM_CHAR with no key-down, as TranslateMessage would deliver
    // it, so "\t", "\r", "\n" and "\b" reach the editor as characters.
    for (wchar_t c : text) SendMessageW(edit(), WM_CHAR, c, 0);
  }
  void Key(UINT key, bool ctrl = false) {
    // Ctrl is held only around this one key and released before returning.
    SetCtrl(ctrl);
    HWND target = edit();
    SendMessageW(target, WM_KEYDOWN, key, 0);
    // A real message loop turns Ctrl+A into the character 1 and Ctrl+Space into a space; both are
    // sent after the key-down so the editor has to swallow them as it would in use.
    if (ctrl && key == 'A') SendMessageW(target, WM_CHAR, 1, 0);
    if (ctrl && key == VK_SPACE) SendMessageW(target, WM_CHAR, L' ', 0);
    SetCtrl(false);
  }
  std::wstring Text() { return test::WindowText(edit()); }
  // EM_GETSEL writes both ends as character offsets; a bare caret gives start equal to end.
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  RECT EditBounds() {
    RECT bounds{};
    GetWindowRect(edit(), &bounds);
    // The two points, top-left and bottom-right, are converted to the tree's client coordinates,
    // so the result compares with TVM_GETITEMRECT and GetClientRect.
    MapWindowPoints(nullptr, view().hwnd(), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }
  std::u16string Element(std::u16string_view name, std::size_t index) {
    // at() throws for an index past the variable's children.
    return tree().GetElement(*tree().FindVariable(name)->Children().at(index));
  }
  // Tests compare this position before and after an action to count undo steps.
  std::int32_t UndoPos() { return window->editor().UndoStack().GetPos(); }

  MemoryRegistry registry;
  testing::FakeFileSystem& fileSystem = testing::Lasting<testing::FakeFileSystem>();
  testing::ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

// A name opens as plain text with no completion object; an element opens with its whole text
// selected, C:\b giving 0 to 4.
TEST_F(TreeEditTest, OpensWithTheNameAloneOrTheElementTextAllSelected) {
  Edit(u"TEMP");
  EXPECT_EQ(Text(), L"TEMP");
  EXPECT_EQ(editor()->ContentAssist(), nullptr) << "names get no completion";
  EXPECT_EQ(GetFocus(), edit());
  Key(VK_ESCAPE);
  EXPECT_FALSE(view().IsEditing());

  Edit(u"PATH", 1);
  EXPECT_EQ(Text(), L"C:\\b");
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{4}));
  EXPECT_FALSE(PopupShown()) << "a non-empty text opens no popup";
  const RECT row = EditBounds();
  RECT label{};
  // TVM_GETITEMRECT takes the item handle stored at the start of the RECT it fills; TRUE asks for
  // the rectangle of the label text only.
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(view().hwnd(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  std::memcpy(&label, &item, sizeof(item));
  SendMessageW(view().hwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
  EXPECT_EQ(row.left, label.left) << "laid over the node's text";
  EXPECT_EQ(row.top, label.top);
}

// While no popup is open Down and Up move the caret one character: from Home two Downs reach 2 and
// one Up goes back to 1.
TEST_F(TreeEditTest, KeyTable) {
  Edit(u"PATH", 0);
  Key(VK_HOME);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{2})) << "Down moves the caret right while the popup is closed";
  Key(VK_UP);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{1}));

  Key(VK_END);
  Type(L"\t\r\n");
  EXPECT_EQ(Text(), L"C:\\a") << "Tab and line breaks are no characters here";
  Key('A', true);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{4}));
  // C:/Wi replaces the selected C:\a and opens the path popup, a forward slash still forming a
  // path.
  Type(L"C:/Wi");
  ASSERT_TRUE(PopupShown());
  Key('A', true);
  EXPECT_FALSE(PopupShown()) << "Ctrl+A closes the popup";
  // The selection now covers the five typed characters.
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{5}));

  Type(L"C:\\new");
  Key(VK_RETURN);
  EXPECT_FALSE(view().IsEditing());
  EXPECT_EQ(GetFocus(), view().hwnd()) << "Enter gives the tree the focus";
  EXPECT_EQ(Element(u"PATH", 0), u"C:\\new");
  // Replacing the element's text is expected to leave the undo position at 2.
  EXPECT_EQ(UndoPos(), 2) << "one step";

  Edit(u"PATH", 0);
  Type(L"discarded");
  Key(VK_ESCAPE);
  EXPECT_EQ(Element(u"PATH", 0), u"C:\\new") << "Escape keeps the old text";
  EXPECT_EQ(UndoPos(), 2) << "and undoes nothing of an existing node";
  EXPECT_EQ(GetFocus(), view().hwnd());

  // Accepting an edited name renames the variable: TEMP is gone and TMP2 exists.
  Edit(u"TEMP");
  Type(L"TMP2");
  Key(VK_RETURN);
  EXPECT_TRUE(tree().IsExist(u"TMP2")) << "a name is renamed";
  EXPECT_FALSE(tree().IsExist(u"TEMP"));
}

// Moving the focus to the system tree accepts the typed text rather than discarding it, and the
// popup goes with the edit.
TEST_F(TreeEditTest, FocusLossAcceptsAndHidesThePopup) {
  Edit(u"PATH", 1);
  Type(L"C:/Wi");
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(GetFocus(), edit()) << "the popup never takes the focus";
  SetFocus(window->systemView().hwnd());
  Pump();
  EXPECT_FALSE(view().IsEditing());
  EXPECT_EQ(Element(u"PATH", 1), u"C:/Wi");
}

// Width follows the text: typing widens to the right with the left edge fixed, 400 W's clamp at
// the tree's client right edge, and an empty text falls to the minimum, 30 pixels at 96 DPI scaled
// by the window's DPI (45 at 144 DPI).
TEST_F(TreeEditTest, EditGrowsWithTheTextWithinTheLimits) {
  Edit(u"PATH", 0);
  const RECT start = EditBounds();
  Type(L"C:\\some\\folder");
  const RECT wider = EditBounds();
  EXPECT_GT(wider.right, start.right);
  EXPECT_EQ(wider.left, start.left);
  Type(std::wstring(400, L'W'));
  RECT client{};
  GetClientRect(view().hwnd(), &client);
  EXPECT_EQ(EditBounds().right, client.right) << "never past the tree's right edge";
  Key('A', true);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), L"");
  const RECT narrow = EditBounds();
  EXPECT_EQ(narrow.right - narrow.left, MulDiv(30, static_cast<int>(GetDpiForWindow(view().hwnd())), 96))
      << "never narrower than 30 pixels";
}

// Each case first edits and escapes PATH's element 0 so it is the active node; Escape on the fresh
// empty node must take it back, leaving PATH with two elements and the undo position where it was.
TEST_F(TreeEditTest, EscapeTakesBackAJustAddedNodeWithOneUndo) {
  struct Case {
    const char* what;
    bool addVariable;
  };
  for (const Case c : {Case{"Add value", false}, Case{"Add variable", true}}) {
    Edit(u"PATH", 0);
    Key(VK_ESCAPE);
    const std::int32_t before = UndoPos();
    if (c.addVariable) {
      // Posted rather than sent so OK is handled by the dialog's own modal loop after this
      // callback returns.
      test::WhenDialogOpens([](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, 100), L"NEWVAR");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      });
      window->RunCommand(C::EditAddVariable);
    } else {
      window->RunCommand(C::EditAddValue);
    }
    ASSERT_TRUE(view().IsEditing()) << c.what << " opens the edit on the new node";
    EXPECT_EQ(Text(), L"");
    Key(VK_ESCAPE);
    EXPECT_FALSE(view().IsEditing()) << c.what;
    EXPECT_EQ(UndoPos(), before) << c.what;
    EXPECT_EQ(tree().FindVariable(u"PATH")->Children().size(), 2u) << c.what;
    EXPECT_FALSE(tree().IsExist(u"NEWVAR")) << c.what;
  }

  // An add followed by a typed text is one undo step: the new element lands at index 1, after the
  // active one, and one undo takes both away.
  Edit(u"PATH", 0);
  Key(VK_ESCAPE);
  window->RunCommand(C::EditAddValue);
  Type(L"C:\\added");
  Key(VK_RETURN);
  EXPECT_EQ(Element(u"PATH", 1), u"C:\\added");
  window->RunCommand(C::EditUndo);
  EXPECT_EQ(tree().FindVariable(u"PATH")->Children().size(), 2u) << "the add and its text are one step";
}

// An empty new value opens the hints instead of completions, with no entry selected (index -1).
TEST_F(TreeEditTest, EmptyValueOffersTheTwoHints) {
  Edit(u"PATH", 0);
  Key(VK_ESCAPE);
  window->RunCommand(C::EditAddValue);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup().Mode(), T::Hints);
  EXPECT_THAT(popup().Entries(), ElementsAre(u"F7 Insert directory path...", u"F8 Insert file path..."));
  EXPECT_EQ(popup().GetSelectionIndex(), -1);
  // Up from -1 selects 0; the first Down then reaches 1 and the second stays on the last entry.
  Key(VK_UP);
  EXPECT_EQ(popup().GetSelectionIndex(), 0) << "Up from no selection selects the first";
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(popup().GetSelectionIndex(), 1);
  Key(VK_RETURN);
  MSG message{};
  // Choosing the F8 hint posts a VK_F8 key-down to the editor; the test takes it out of the queue
  // before anything dispatches it.
  ASSERT_TRUE(PeekMessageW(&message, edit(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_F8)) << "the entry presses its key";
  EXPECT_TRUE(view().IsEditing());
  EXPECT_FALSE(PopupShown());

  Type(L"C");
  EXPECT_EQ(popup().Mode(), T::Path) << "a typed character replaces the hints";
}

// After "%pa" the anchor is 1, just past the opening '%'; names of both trees match without regard
// to case, so user PATH and system Path make one %PATH%.
TEST_F(TreeEditTest, VariableReferencesOfBothScopesEachOnce) {
  Edit(u"PATH", 0);
  Type(L"%pa");
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup().Mode(), T::Variable);
  EXPECT_EQ(popup().Anchor(), 1);
  EXPECT_THAT(popup().Entries(), ElementsAre(u"%PATH%", u"%PATHEXT%")) << "sorted; Path of the system tree once";
  // One Down selects entry 0, %PATH%, which replaces the reference being typed.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Text(), L"%PATH%");
  EXPECT_TRUE(view().IsEditing()) << "accepting an entry goes on editing";

  Type(L"\\%SystemRoot%\\sys");
  EXPECT_FALSE(PopupShown()) << "a closed reference opens nothing";
  // A closed reference opens nothing by itself; Ctrl+Space lists every variable, four after PATH
  // and Path merge, with the anchor one past the text's end.
  Key(VK_SPACE, true);
  ASSERT_TRUE(PopupShown()) << "Ctrl+Space asks explicitly";
  EXPECT_EQ(popup().Anchor(), static_cast<int>(Text().size()) + 1);
  EXPECT_EQ(popup().Entries().size(), 4u) << "PATH, PATHEXT, SystemRoot, TEMP";
  EXPECT_EQ(Text(), L"%PATH%\\%SystemRoot%\\sys") << "Ctrl+Space types no space";

  // With no entry selected the popup does not take Return, so the edit is accepted.
  Key(VK_RETURN);
  EXPECT_FALSE(view().IsEditing()) << "Enter without a selected entry ends the edit";
}

// TEMP has no RegType::ExpandString, so '%' there starts no reference; path entries come sorted
// without regard to case, with the typed slash shown as a backslash.
TEST_F(TreeEditTest, PathEntriesAreChosenByKeyOrClick) {
  Edit(u"TEMP", 0);
  Type(L"%");
  EXPECT_FALSE(PopupShown()) << "in a plain string % is part of a path";
  Key('A', true);
  Type(L"C:/Wi");
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup().Mode(), T::Path);
  EXPECT_THAT(popup().Entries(), ElementsAre(u"C:\\WinApps", u"C:\\Windows", u"C:\\winlog.txt"));

  HWND list = GetWindow(popup().window(), GW_CHILD);
  RECT item{};
  // LB_GETITEMRECT gives entry 1's rectangle in the list box's client coordinates; the button-down
  // halfway down it picks that entry.
  SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 30, (item.top + item.bottom) / 2));
  EXPECT_EQ(Text(), L"C:\\Windows") << "a click accepts, replacing the typed path";
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(GetFocus(), edit()) << "the click leaves the focus in the editor";

  // A trailing backslash lists the children of the directory just accepted.
  Type(L"\\");
  ASSERT_TRUE(PopupShown());
  EXPECT_THAT(popup().Entries(), ElementsAre(u"C:\\Windows\\System32"));
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Text(), L"C:\\Windows\\System32");
}

TEST_F(TreeEditTest, AfterEveryChangeTheTextStartsAtItsFirstCharacterAndTheCaretIsSeen) {
  // x of character `index` against the left and right of the text area.
  const auto place = [this](int index) {
    RECT area{};
    // EM_GETRECT gives the formatting rectangle, whose left and right bound the visible text.
    SendMessageW(edit(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const auto at = SendMessageW(edit(), EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    // The low word of EM_POSFROMCHAR is a signed x that goes negative when the text is scrolled
    // left; the cast to short keeps that sign.
    return std::make_tuple(static_cast<int>(static_cast<short>(LOWORD(at))), static_cast<int>(area.left),
                           static_cast<int>(area.right));
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Every step ends on a short text after a long or replaced one, and the first character must
  // then sit at the text area's left edge; the two popup steps take entry 1, C:\Windows and
  // %PATHEXT%.
  const Step steps[] = {
      {"a path chosen from the popup",
       [&] {
         Key('A', true);
         Type(L"C:/Wi");
         Key(VK_DOWN);
         Key(VK_DOWN);
         Key(VK_RETURN);
       }},
      {"a reference chosen from the popup",
       [&] {
         Key('A', true);
         Type(L"%pa");
         Key(VK_DOWN);
         Key(VK_DOWN);
         Key(VK_RETURN);
       }},
      {"a long text shortened again",
       [&] {
         Key('A', true);
         Type(std::wstring(300, L'W'));
         // 300 W's less 296 backspaces leave four.
         Type(std::wstring(296, L'\b'));
       }},
      {"a long text cut from its start",
       [&] {
         Key('A', true);
         Type(std::wstring(300, L'W'));
         // Deleting offsets 0 to 296 also leaves four W's, this time cut from the front.
         SendMessageW(edit(), EM_SETSEL, 0, 296);
         Key(VK_DELETE);
       }},
  };
  Edit(u"PATH", 0);
  for (const Step& step : steps) {
    step.change();
    const auto [x, left, right] = place(0);
    const std::wstring text = Text();
    EXPECT_EQ(x, left) << step.what << ": " << std::string(text.begin(), text.end());
  }
  // With 400 more W's the last character's x must lie inside the text area, so the editor has
  // scrolled to the caret.
  Type(std::wstring(400, L'W'));
  const auto [x, left, right] = place(static_cast<int>(Text().size()) - 1);
  EXPECT_LT(x, right) << "the caret at the end of a long text stays in view";
  EXPECT_GE(x, left);
}

// Resizing the main window hides an open popup but keeps the edit; the next typed character brings
// the popup back, and Escape then closes both.
TEST_F(TreeEditTest, ResizingTheMainWindowHidesThePopup) {
  Edit(u"TEMP", 0);
  Key('A', true);
  Type(L"C:\\");
  ASSERT_TRUE(PopupShown());
  RECT frame{};
  GetWindowRect(window->hwnd(), &frame);
  // Widens the frame by 40 pixels without moving it, changing its z-order or activating it.
  SetWindowPos(window->hwnd(), nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(view().IsEditing()) << "the edit itself stays";

  Type(L"W");
  ASSERT_TRUE(PopupShown());
  HWND shown = popup().window();
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(shown)) << "Escape closes popup and edit";
}

// NM_DBLCLK carries no point, so the cursor is put over the focused item's label before the
// notification is sent to the tree's parent the way the control would send it.
TEST_F(TreeEditTest, DoubleClickOnTheFocusedNodeOpensTheEditor) {
  SetFocus(view().hwnd());
  tree().ActivateNode(tree().FindVariable(u"PATH")->Children()[1].get());
  Pump();
  RECT label{};
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(view().hwnd(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  std::memcpy(&label, &item, sizeof(item));
  ASSERT_TRUE(SendMessageW(view().hwnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
  POINT point{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  POINT screen = point;
  ClientToScreen(view().hwnd(), &screen);
  SetCursorPos(screen.x, screen.y);
  // What the control tells its parent after the second click.
  NMHDR header{view().hwnd(), static_cast<UINT_PTR>(GetDlgCtrlID(view().hwnd())), static_cast<UINT>(NM_DBLCLK)};
  SendMessageW(GetParent(view().hwnd()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  Pump();
  ASSERT_TRUE(view().IsEditing());
  EXPECT_EQ(Text(), L"C:\\b");
}

// Undo with an open edit first accepts it and then undoes that accepted text, so element 1 returns
// to C:\b and the edit is gone.
TEST_F(TreeEditTest, CommandsAndTheCloseQueryTakeTheOpenEditFirst) {
  Edit(u"PATH", 0);
  Type(L"C:\\first");
  Key(VK_RETURN);
  Edit(u"PATH", 1);
  Type(L"typed");
  window->RunCommand(C::EditUndo);
  EXPECT_FALSE(view().IsEditing()) << "undo must not rebuild the tree under an open edit";
  EXPECT_EQ(Element(u"PATH", 1), u"C:\\b") << "the accepted text was the step undone";

  Edit(u"PATH", 1);
  Type(L"unsaved");
  // The scripted Cancel answers the save question; by then the typed text has been accepted into
  // element 1.
  prompts.answer = ModalResult::Cancel;
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  ASSERT_FALSE(prompts.shown.empty()) << "typed text counts as a change";
  EXPECT_EQ(prompts.shown.back(), u"Do you want to save the changes?");
  EXPECT_EQ(Element(u"PATH", 1), u"unsaved");
}

// FileSave's enabled state is refreshed on idle, so OnIdle runs before every check; typing "x" and
// a backspace brings the text back to the node's own and counts as no change.
TEST_F(TreeEditTest, CtrlSSavesTheChangeStillBeingTyped) {
  Edit(u"PATH", 0);
  window->OnIdle();
  EXPECT_FALSE(window->IsCommandEnabledNow(C::FileSave)) << "an untouched edit is no change";
  Key(VK_END);
  Type(L"x\b");
  window->OnIdle();
  EXPECT_FALSE(window->IsCommandEnabledNow(C::FileSave)) << "typed back to the node's text";
  Type(L"\\typed");
  window->OnIdle();
  EXPECT_TRUE(window->IsCommandEnabledNow(C::FileSave)) << "the first change, still in the editor";

  // The key through the window's own message loop, as the user presses it.
  SetCtrl(true);
  // WM_QUIT is only taken once the queue holds nothing else, so the loop handles the posted Ctrl+S
  // before it returns.
  PostMessageW(edit(), WM_KEYDOWN, 'S', 0);
  PostQuitMessage(0);
  window->RunMessageLoop();
  SetCtrl(false);
  EXPECT_FALSE(view().IsEditing()) << "the edit is accepted first";
  // The saved value is the elements joined with ';', with the typed text already in element 0.
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kUserKey, u"PATH"), u"C:\\a\\typed;C:\\b");
  EXPECT_FALSE(window->editor().IsModified());
}

// Ctrl+Space over a selection reads what stands before it: a selection starting at a '%' anchors
// one past it (5 for the '%' at 4), one inside an open reference anchors at that reference, and
// the chosen entry replaces from the '%' through the selection's end.
TEST_F(TreeEditTest, AChosenEntryReplacesTheSelection) {
  struct Case {
    const wchar_t* text;
    DWORD selectionStart;
    DWORD selectionEnd;
    int anchor;
    const wchar_t* expected;
  };
  // What stands before the selection decides; the selection is replaced.
  const Case cases[] = {
      {L"%A%;%OLD%", 4, 9, 5, L"%A%;%TEMP%"},  // a whole reference
      {L"%A%;%OLD%;x", 4, 9, 5, L"%A%;%TEMP%;x"},
      {L"%A%;%OL", 5, 7, 5, L"%A%;%TEMP%"},    // part of an open reference
  };
  for (const Case& c : cases) {
    Edit(u"PATH", 0);
    SetWindowTextW(edit(), c.text);
    SendMessageW(edit(), EM_SETSEL, c.selectionStart, c.selectionEnd);
    Key(VK_SPACE, true);
    ASSERT_TRUE(PopupShown()) << c.text;
    EXPECT_EQ(popup().Mode(), T::Variable) << c.text;
    EXPECT_EQ(popup().Anchor(), c.anchor) << c.text;
    const std::vector<std::u16string> entries = popup().Entries();
    const auto chosen = std::find(entries.begin(), entries.end(), u"%TEMP%");
    ASSERT_NE(chosen, entries.end());
    // Entry k needs k+1 Downs, the first selecting entry 0, so the loop runs through chosen
    // inclusive.
    for (auto i = entries.begin(); i <= chosen; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_FALSE(PopupShown());
    // Escape drops the edit, so the next case again starts from PATH's untouched element 0.
    Key(VK_ESCAPE);
  }
}

}  // namespace
}  // namespace zelkora::ui
