// The information panel, copy and paste, find and drag and drop in the real
// main window, over an in-memory registry, with the real clipboard and OLE.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/Clipboard.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"
#include "ui/Menus.h"

namespace zelkora::ui {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedPrompts;
using C = CommandId;

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr int kCloseInformation = 204;

// Reads one list-view cell by sending LVM_GETITEMTEXTW with the row in wParam and the column as
// iSubItem. The buffer is zero-filled and holds 1024 wide chars, so a longer text comes back cut
// short, and a read that fills nothing gives an empty string.
std::wstring GridText(HWND grid, int row, int column) {
  std::vector<wchar_t> text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  SendMessageW(grid, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text.data();
}

// Asks only for the image index (LVIF_IMAGE) of the cell. Any negative index is folded to -1, so
// tests can write "no image" as a single value.
int GridImage(HWND grid, int row, int column) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iSubItem = column;
  SendMessageW(grid, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage < 0 ? -1 : item.iImage;
}

// Row count of a list view, which the tests use as the number of lines the panel describes.
int GridRows(HWND grid) { return static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0)); }

// Puts what another program might: a block of `blockSize` bytes under the
// program's own format (none for 0) and `text`.
void PutOnClipboard(std::size_t blockSize, const std::u16string& text) {
  // A null owner opens the clipboard for the calling thread. Empty() clears whatever an earlier
  // test or step left, so only the formats put here are offered. An ASSERT failure returns from
  // this void helper early.
  auto clipboard = platform::OpenClipboardFor(nullptr);
  ASSERT_TRUE(clipboard);
  ASSERT_TRUE(clipboard->Empty());
  if (blockSize > 0) {
    // The block is all zeros except its first byte. The copy-and-paste test passes 100 bytes as a
    // block "too short to be ours".
    std::vector<std::uint8_t> block(blockSize, 0);
    block[0] = 'X';
    ASSERT_TRUE(clipboard->PutBytes(platform::VariableClipboardFormat(), block));
  }
  ASSERT_TRUE(clipboard->PutText(text));
}

// Gives nullopt when the clipboard cannot be opened. Otherwise it gives whatever GetText reports,
// which the tests compare against "NAME=value" or bare element text.
std::optional<std::u16string> ClipboardText() {
  auto clipboard = platform::OpenClipboardFor(nullptr);
  if (!clipboard) return std::nullopt;
  return clipboard->GetText();
}

// Each test gets a fresh in-memory registry, scripted prompts and a main window built by Open().
// The fake file system comes from Lasting rather than being owned by the fixture.
class PanelsTest : public ::testing::Test {
 protected:
  // The user PATH has three elements, but only C:\a is added to the file system. That makes C:\b
  // and C:\c missing folders, which the Inspector reports as an error row. TEMP and the two system
  // variables are plain strings.
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;C:\\b;C:\\c", RegType::ExpandString);
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"TEMP", u"C:\\Temp");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"ComSpec", u"C:\\cmd.exe");
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\a");
  }
  // Destroys the window inside the test, while the registry and prompts it refers to still exist.
  void TearDown() override { window.reset(); }

  // The environment lookup answers "tester" for USERNAME and an empty string for every other name,
  // which is how USERNAME appears as a read-only variable. With writeAccess false, the
  // drag-and-drop test shows the system scope refusing drags both in and out.
  void Open(bool writeAccess = true) {
    MainWindowServices services{registry, fileSystem, prompts,
                                [](std::u16string_view name) {
                                  return name == u"USERNAME" ? std::u16string(u"tester") : std::u16string();
                                },
                                [] {}, writeAccess, u""};
    window = std::make_unique<TfrmMain>(services);
    // Only Tick() runs the timer's work: a tick due while Pump() runs would
    // rebuild and repaint the Inspector before a test looks at it.
    KillTimer(window->hwnd(), 1);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    // Drains the messages queued by showing and starting the window, so layout and focus have
    // settled before the test looks.
    Pump();
  }

  // Dispatches only messages already queued and returns as soon as the queue is empty; it never
  // waits for new ones.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Focusing the view first makes its tree the active one for commands. `element` indexes the
  // variable's children without a bounds check, and the variable must exist. OnIdle runs at the
  // end so command enablement reflects the new focus.
  void Select(TreeView& view, std::u16string_view name, int element = -1) {
    SetFocus(view.hwnd());
    Pump();
    TETree& tree = view.tree();
    TreeNode* node = tree.FindVariable(name);
    ASSERT_NE(node, nullptr);
    if (element >= 0) node = node->Children()[static_cast<std::size_t>(element)].get();
    tree.ActivateNode(node);
    Pump();
    window->OnIdle();
  }

  // One tick of the window's timer: validation, then the Inspector. The
  // file system answers on other threads: ticks follow until the answers
  // asked for are in.
  void Tick() {
    // The unsigned subtraction GetTickCount() - start stays correct across tick-count wraparound.
    // After 10 seconds the loop gives up even if probes are still busy.
    const DWORD start = GetTickCount();
    SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
    while (window->editor().ProbeCache().Busy() && GetTickCount() - start < 10000) {
      Sleep(1);
      SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
    }
    // Lets idle-time updates follow the last tick, the same as after Select.
    window->OnIdle();
  }

  HWND InspectorGrid() { return window->information().Grid(InformationTab::Inspector); }

  // TCM_SETCURSEL does not notify the parent, so the TCN_SELCHANGE notification is sent by hand
  // with control id 1. Index 0 is the Inspector, and any other tab maps to index 1.
  void PickTab(InformationTab tab) {
    InformationPanel& panel = window->information();
    SendMessageW(panel.Tabs(), TCM_SETCURSEL, tab == InformationTab::Inspector ? 0 : 1, 0);
    NMHDR header{panel.Tabs(), 1, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(panel.hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
  }

  std::u16string Value(TETree& tree, std::u16string_view name) { return tree.GetValueByName(name); }

  MemoryRegistry registry;
  // A reference from Lasting, not a fixture member, so the object can outlive the fixture.
  FakeFileSystem& fileSystem = testing::Lasting<FakeFileSystem>();
  ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(PanelsTest, InspectorDescribesTheFocusedNodeAndRepaintsOnlyOnChange) {
  Open();
  Select(window->userView(), u"PATH");
  Tick();
  HWND grid = InspectorGrid();
  // Name, type, value, expanded value and the error of the missing folders.
  ASSERT_EQ(GridRows(grid), 5);
  EXPECT_EQ(GridText(grid, 0, 1), L"Variable name");
  EXPECT_EQ(GridText(grid, 0, 2), L"PATH");
  EXPECT_EQ(GridText(grid, 1, 2), L"Expandable string");
  // Image indices match the Legend rows, since the Legend test checks that row i shows image i.
  // Index 1 is the second Legend row.
  EXPECT_EQ(GridImage(grid, 1, 2), 1);
  EXPECT_EQ(GridText(grid, 2, 2), L"C:\\a;C:\\b;C:\\c");
  EXPECT_EQ(GridText(grid, 3, 1), L"Expanded value");
  EXPECT_EQ(GridText(grid, 4, 1), L"Error(s)");
  EXPECT_EQ(GridImage(grid, 4, 2), 3);
  EXPECT_EQ(GridImage(grid, 4, 1), -1) << "titles have no image";

  // Clearing the update region means any repaint caused by the next tick would show up in
  // GetUpdateRect.
  ValidateRect(grid, nullptr);
  Tick();
  EXPECT_FALSE(GetUpdateRect(grid, nullptr, FALSE)) << "nothing new, nothing repainted";

  // Element 0 is C:\a, which exists in the file system, so there is no error row and the grid
  // shrinks from 5 rows to 4.
  Select(window->userView(), u"PATH", 0);
  Tick();
  ASSERT_EQ(GridRows(grid), 4);
  EXPECT_TRUE(GetUpdateRect(grid, nullptr, FALSE));
  EXPECT_EQ(GridText(grid, 1, 2), L"Expandable string");
  EXPECT_EQ(GridImage(grid, 1, 2), -1) << "a value's type row has no image";
  EXPECT_EQ(GridText(grid, 2, 2), L"C:\\a");

  // USERNAME comes from the environment lookup, not the registry, so it shows as read-only with
  // image 2 and only 3 rows.
  Select(window->userView(), u"USERNAME");
  Tick();
  EXPECT_EQ(GridText(grid, 1, 2), L"Read-only string");
  EXPECT_EQ(GridImage(grid, 1, 2), 2);
  EXPECT_EQ(GridRows(grid), 3);
}

TEST_F(PanelsTest, LegendTabAndTheCloseButton) {
  Open();
  Select(window->userView(), u"TEMP");
  Tick();
  PickTab(InformationTab::Legend);
  HWND legend = window->information().Grid(InformationTab::Legend);
  EXPECT_TRUE(IsWindowVisible(legend));
  EXPECT_FALSE(IsWindowVisible(InspectorGrid()));
  EXPECT_EQ(GetFocus(), window->userView().hwnd()) << "the focus goes back to the active tree";
  // Six Legend rows. The loop below checks that each row's image index equals its row number.
  ASSERT_EQ(GridRows(legend), 6);
  EXPECT_EQ(GridText(legend, 0, 0), L"A text string");
  EXPECT_EQ(GridText(legend, 2, 0), L"Special read-only variable");
  for (int row = 0; row < 6; ++row) EXPECT_EQ(GridImage(legend, row, 0), row);

  // No rebuild while the Legend is shown.
  Select(window->userView(), u"PATH");
  Tick();
  // The Inspector model still holds TEMP after the tick, because nothing is rebuilt while the
  // Legend tab is up. Switching back and ticking again brings PATH.
  EXPECT_EQ(window->information().Inspector().Cells(0, 1), u"TEMP");
  PickTab(InformationTab::Inspector);
  EXPECT_TRUE(IsWindowVisible(InspectorGrid()));
  Tick();
  EXPECT_EQ(window->information().Inspector().Cells(0, 1), u"PATH");

  // Reads the tick mark of the View menu's Show Information item straight from the window's menu
  // bar.
  const auto checked = [&] {
    return (GetMenuState(GetMenu(window->hwnd()), MenuIdOf(C::ViewShowInformation), MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  EXPECT_TRUE(checked());
  // Simulates the panel's close button. The checks below show that it turns off showInformation,
  // hides the panel and unticks the menu item.
  SendMessageW(window->hwnd(), WM_COMMAND, kCloseInformation, 0);
  window->OnIdle();
  EXPECT_FALSE(window->options().showInformation);
  EXPECT_FALSE(IsWindowVisible(window->information().hwnd()));
  EXPECT_FALSE(checked());
  window->RunCommand(C::ViewShowInformation);
  EXPECT_TRUE(IsWindowVisible(window->information().hwnd()));
  EXPECT_TRUE(checked());
}

TEST_F(PanelsTest, CopyAndPasteVariablesAndText) {
  Open();
  Select(window->userView(), u"PATH");
  // Copying a whole variable puts both the private format and "NAME=value" text on the clipboard.
  window->RunCommand(C::EditCopy);
  EXPECT_TRUE(IsClipboardFormatAvailable(platform::VariableClipboardFormat()));
  EXPECT_EQ(ClipboardText(), u"PATH=C:\\a;C:\\b;C:\\c");

  // Into the other scope: a new expandable variable, one step.
  TETree& system = window->editor().SystemTree();
  // The focus is on an element of OS, yet the pasted variable comes in as a new system variable,
  // not as a value of OS.
  Select(window->systemView(), u"OS", 0);
  ASSERT_TRUE(window->IsCommandEnabledNow(C::EditPaste));
  window->RunCommand(C::EditPaste);
  ASSERT_TRUE(system.IsExist(u"PATH"));
  EXPECT_EQ(Value(system, u"PATH"), u"C:\\a;C:\\b;C:\\c");
  EXPECT_EQ(system.GetVariableType(*system.FindVariable(u"PATH")), TRegDataType::rdExpandString);
  EXPECT_EQ(window->editor().UndoStack().GetPos(), 2);

  // Again: it exists now, and No leaves it.
  prompts.answer = ModalResult::No;
  window->RunCommand(C::EditPaste);
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.back(), u"Variable 'PATH' already exists\r\nDo you want to overwrite it?");
  EXPECT_EQ(window->editor().UndoStack().GetPos(), 2);

  // An element gives text only; pasted, it is a new value of the focused variable.
  Select(window->userView(), u"PATH", 1);
  window->RunCommand(C::EditCopy);
  // The private format is gone, which shows the element copy replaced the whole clipboard rather
  // than adding to it.
  EXPECT_FALSE(IsClipboardFormatAvailable(platform::VariableClipboardFormat()));
  EXPECT_EQ(ClipboardText(), u"C:\\b");
  Select(window->systemView(), u"OS", 0);
  window->RunCommand(C::EditPaste);
  // The pasted text is appended as a new last element, joined with ';': "Windows_NT" becomes
  // "Windows_NT;C:\b".
  EXPECT_EQ(Value(system, u"OS"), u"Windows_NT;C:\\b");

  // Text does not go into a read-only variable.
  Select(window->userView(), u"USERNAME");
  // Paste is disabled over read-only USERNAME, while Copy is still offered.
  EXPECT_FALSE(window->IsCommandEnabledNow(C::EditPaste));
  EXPECT_TRUE(window->IsCommandEnabledNow(C::EditCopy));

  // A block too short to be ours pastes nothing, not even its text.
  PutOnClipboard(100, u"junk");
  Select(window->systemView(), u"OS", 0);
  // The undo position is saved so the check below can show that the refused paste recorded no
  // step.
  const std::int32_t position = window->editor().UndoStack().GetPos();
  // Paste is still enabled because text is on the clipboard; only running it shows that the short
  // block makes the paste refuse even the text.
  ASSERT_TRUE(window->IsCommandEnabledNow(C::EditPaste));
  window->RunCommand(C::EditPaste);
  EXPECT_EQ(Value(system, u"OS"), u"Windows_NT;C:\\b");
  EXPECT_EQ(window->editor().UndoStack().GetPos(), position);

  // A value too long for the block travels as text only.
  window->editor().UserTree().AddVariable(u"LONG", std::u16string(9000, u'x'), TRegDataType::rdString, false);
  Select(window->userView(), u"LONG");
  window->RunCommand(C::EditCopy);
  EXPECT_FALSE(IsClipboardFormatAvailable(platform::VariableClipboardFormat()));
  // The 9000-character value still comes through whole as "LONG=" plus the value.
  EXPECT_EQ(ClipboardText(), u"LONG=" + std::u16string(9000, u'x'));
}

TEST_F(PanelsTest, PasteWhileEditingGoesIntoTheEditor) {
  Open();
  // Zero block size puts text only, with no private format.
  PutOnClipboard(0, u"XYZ");
  Select(window->userView(), u"TEMP", 0);
  window->RunCommand(C::EditEditAsText);
  TETreeEdit* edit = window->userView().InPlaceEdit();
  ASSERT_NE(edit, nullptr);
  // Selecting all the edit's text makes the paste replace it, so the edit ends up holding exactly
  // "XYZ".
  SendMessageW(edit->hwnd(), EM_SETSEL, 0, -1);
  window->RunCommand(C::EditPaste);
  ASSERT_NE(window->userView().InPlaceEdit(), nullptr) << "the edit stays open";
  wchar_t text[64]{};
  GetWindowTextW(window->userView().InPlaceEdit()->hwnd(), text, 64);
  EXPECT_STREQ(text, L"XYZ");
  // The tree value is unchanged because the in-place edit has not been committed.
  EXPECT_EQ(Value(window->editor().UserTree(), u"TEMP"), u"C:\\Temp");
}

TEST_F(PanelsTest, FindWalksTheActiveTreeInOrder) {
  Open();
  Select(window->userView(), u"TEMP");
  // Find Next is disabled before any search string has been entered.
  EXPECT_FALSE(window->IsCommandEnabledNow(C::EditFindNext));
  bool okAtOpen = true;
  bool okWithText = false;
  test::WhenDialogOpens(L"Find", [&](HWND dialog) {
    okAtOpen = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    // OK is disabled while the edit box is empty and becomes enabled once it has text.
    SetDlgItemTextW(dialog, 101, L"c:\\");
    okWithText = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  window->RunCommand(C::EditFind);
  EXPECT_FALSE(okAtOpen);
  EXPECT_TRUE(okWithText);
  EXPECT_EQ(window->searchString(), u"c:\\");
  TETree& user = window->editor().UserTree();
  // From the top, a variable before its elements, collapsed ones included.
  const std::u16string expected[] = {u"C:\\a", u"C:\\b", u"C:\\c", u"C:\\Temp"};
  for (const std::u16string& text : expected) {
    ASSERT_NE(user.GetFocusedNode(), nullptr);
    EXPECT_EQ(user.GetNodeAsText(*user.GetFocusedNode()), text);
    window->RunCommand(C::EditFindNext);
  }
  // Past the last match: a miss, and the focus stays.
  EXPECT_EQ(prompts.shown, std::vector<std::u16string>{u"Search string 'c:\\' not found"});
  EXPECT_EQ(user.GetNodeAsText(*user.GetFocusedNode()), u"C:\\Temp");

  // The dialog opens with the last text, OK ready; Cancel keeps the text.
  std::wstring shown;
  test::WhenDialogOpens(L"Find", [&](HWND dialog) {
    shown = test::WindowText(GetDlgItem(dialog, 101));
    okAtOpen = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    SetDlgItemTextW(dialog, 101, L"");
    okWithText = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  window->RunCommand(C::EditFind);
  EXPECT_EQ(shown, L"c:\\");
  EXPECT_TRUE(okAtOpen);
  EXPECT_FALSE(okWithText) << "an empty text cannot be confirmed";
  EXPECT_EQ(window->searchString(), u"c:\\");

  // Only the active tree is searched.
  Select(window->systemView(), u"ComSpec");
  window->RunCommand(C::EditFindNext);
  EXPECT_EQ(window->editor().SystemTree().GetFocusedNode(),
            window->editor().SystemTree().FindVariable(u"ComSpec")->Children()[0].get());
  EXPECT_EQ(user.GetNodeAsText(*user.GetFocusedNode()), u"C:\\Temp");
}

class DropTest : public PanelsTest {
 protected:
  // OLE passes screen coordinates, so client points are converted first.
  POINT ScreenPoint(TreeView& view, POINT client) {
    ClientToScreen(view.hwnd(), &client);
    return client;
  }
  // A point in the upper or the lower part of `node`'s row.
  POINT OnRow(TreeView& view, const TreeNode& node, bool lower) {
    const std::optional<RECT> row = view.RowRect(node);
    EXPECT_TRUE(row);
    if (!row) return {};
    // Goes 40 pixels in from the row's left edge and 1 pixel inside its top or bottom edge,
    // picking the upper or lower part of the row.
    return ScreenPoint(view, {row->left + 40, lower ? row->bottom - 1 : row->top + 1});
  }
  // A point 5 pixels above the client bottom, below the last row when the rows do not fill the
  // view.
  POINT BelowTheRows(TreeView& view) {
    RECT client{};
    GetClientRect(view.hwnd(), &client);
    return ScreenPoint(view, {20, client.bottom - 5});
  }
  // What OLE would do on the way to `point` and there: the effect shown
  // while over it, and the effect of the drop.
  std::pair<DWORD, DWORD> Drag(TreeView& from, TreeView& to, POINT point) {
    // A null data object means the focused node cannot be dragged, and then the target is never
    // touched.
    std::unique_ptr<TreeDataObject> data = from.MakeDragData();
    if (!data) return {DROPEFFECT_NONE, DROPEFFECT_NONE};
    return DragData(*data, to, point);
  }
  // Both effects start as MOVE, the allowed set, and the target lowers them to NONE to refuse.
  // DragOver is skipped. Drop gets no key state because the button has been released. The pump
  // lets work posted by the drop run.
  std::pair<DWORD, DWORD> DragData(IDataObject& data, TreeView& to, POINT point) {
    IDropTarget* target = to.DropTarget();
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return {DROPEFFECT_NONE, DROPEFFECT_NONE};
    DWORD over = DROPEFFECT_MOVE;
    target->DragEnter(&data, MK_LBUTTON, {point.x, point.y}, &over);
    DWORD dropped = DROPEFFECT_MOVE;
    target->Drop(&data, 0, {point.x, point.y}, &dropped);
    Pump();
    return {over, dropped};
  }
};

TEST_F(DropTest, VariablesMoveBetweenTheScopesAsOneStep) {
  // A system PATH makes the name exist on both sides, so a later move collides.
  registry.SetText(RegRoot::LocalMachine, kSystemKey, u"PATH", u"C:\\s");
  Open();
  TETree& user = window->editor().UserTree();
  TETree& system = window->editor().SystemTree();

  Select(window->systemView(), u"ComSpec");
  // Dropping into the same tree's empty area is refused both while over it and at the drop.
  EXPECT_EQ(Drag(window->systemView(), window->systemView(), BelowTheRows(window->systemView())),
            std::make_pair(DWORD{DROPEFFECT_NONE}, DWORD{DROPEFFECT_NONE}))
      << "not within its own scope";
  EXPECT_EQ(Drag(window->systemView(), window->userView(), BelowTheRows(window->userView())),
            std::make_pair(DWORD{DROPEFFECT_MOVE}, DWORD{DROPEFFECT_MOVE}));
  EXPECT_TRUE(user.IsExist(u"ComSpec"));
  EXPECT_FALSE(system.IsExist(u"ComSpec"));
  EXPECT_EQ(GetFocus(), window->userView().hwnd());
  EXPECT_EQ(user.GetFocusedNode(), user.FindVariable(u"ComSpec"));
  // One undo restores both scopes, so the move was recorded as a single step.
  window->RunCommand(C::EditUndo);
  EXPECT_FALSE(user.IsExist(u"ComSpec"));
  EXPECT_TRUE(system.IsExist(u"ComSpec"));

  // The same name on the other side: asked first, No changes nothing.
  Select(window->userView(), u"PATH");
  prompts.answer = ModalResult::No;
  EXPECT_EQ(Drag(window->userView(), window->systemView(), BelowTheRows(window->systemView())).second,
            DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(prompts.shown.back(), u"Variable 'PATH' already exists\r\nDo you want to overwrite it?");
  EXPECT_EQ(Value(system, u"PATH"), u"C:\\s");
  // The refused overwrite leaves the document unmodified.
  EXPECT_FALSE(window->editor().IsModified());
  prompts.answer = ModalResult::Yes;
  Drag(window->userView(), window->systemView(), BelowTheRows(window->systemView()));
  EXPECT_EQ(Value(system, u"PATH"), u"C:\\a;C:\\b;C:\\c");
  EXPECT_FALSE(user.IsExist(u"PATH"));
  window->RunCommand(C::EditUndo);
  EXPECT_EQ(Value(system, u"PATH"), u"C:\\s");
  EXPECT_EQ(Value(user, u"PATH"), u"C:\\a;C:\\b;C:\\c");

  // Only a drag from a tree of this process is taken.
  Select(window->userView(), u"TEMP");
  // The origin points at a real view of this window, so only the process id differs. The refusal
  // therefore rests on the process id.
  TreeDataObject foreign(DragOrigin{GetCurrentProcessId() + 1, reinterpret_cast<std::uintptr_t>(&window->userView())},
                         u"TEMP=C:\\Temp");
  EXPECT_EQ(DragData(foreign, window->systemView(), BelowTheRows(window->systemView())).second,
            DWORD{DROPEFFECT_NONE});
  EXPECT_FALSE(system.IsExist(u"TEMP"));
}

TEST_F(DropTest, ElementsLandWhereThePointerIs) {
  Open();
  TETree& user = window->editor().UserTree();
  TreeView& view = window->userView();
  struct Case {
    const char* what;
    const char16_t* target;
    int element;  // -1: the variable's row
    bool lower;
    const char16_t* path;
    const char16_t* temp;
  };
  // Each case drags C:\a, element 0 of PATH. For example, the lower part of the TEMP row puts it
  // first, giving TEMP "C:\a;C:\Temp" and PATH "C:\b;C:\c". The upper part of C:\c puts it before
  // C:\c, giving "C:\b;C:\a;C:\c".
  const Case cases[] = {
      {"lower part of a variable: its first element", u"TEMP", -1, true, u"C:\\b;C:\\c", u"C:\\a;C:\\Temp"},
      {"upper part of a variable: its last element", u"TEMP", -1, false, u"C:\\b;C:\\c", u"C:\\Temp;C:\\a"},
      {"lower part of an element: after it", u"PATH", 2, true, u"C:\\b;C:\\c;C:\\a", u"C:\\Temp"},
      {"upper part of an element: before it", u"PATH", 2, false, u"C:\\b;C:\\a;C:\\c", u"C:\\Temp"},
  };
  for (const Case& c : cases) {
    // Selecting an element of each variable expands both, and the second Select leaves the focus
    // on C:\a, the node that gets dragged.
    Select(view, u"TEMP", 0);  // both variables open
    Select(view, u"PATH", 0);
    TreeNode* target = user.FindVariable(c.target);
    if (c.element >= 0) target = target->Children()[static_cast<std::size_t>(c.element)].get();
    EXPECT_EQ(Drag(view, view, OnRow(view, *target, c.lower)).second, DWORD{DROPEFFECT_MOVE}) << c.what;
    EXPECT_EQ(Value(user, u"PATH"), c.path) << c.what;
    EXPECT_EQ(Value(user, u"TEMP"), c.temp) << c.what;
    EXPECT_EQ(user.GetNodeAsText(*user.GetFocusedNode()), u"C:\\a") << c.what;
    // Undo restores the start state before the next case.
    window->RunCommand(C::EditUndo);
    EXPECT_EQ(Value(user, u"PATH"), u"C:\\a;C:\\b;C:\\c") << c.what;
    EXPECT_EQ(Value(user, u"TEMP"), u"C:\\Temp") << c.what;
  }
  // Into the other scope as well.
  Select(window->systemView(), u"OS", 0);
  // Element 1 is C:\b. Dropped on the lower part of OS's row, it becomes OS's first element.
  Select(view, u"PATH", 1);
  const TreeNode& os = *window->editor().SystemTree().FindVariable(u"OS");
  EXPECT_EQ(Drag(view, window->systemView(), OnRow(window->systemView(), os, true)).second, DWORD{DROPEFFECT_MOVE});
  EXPECT_EQ(Value(window->editor().SystemTree(), u"OS"), u"C:\\b;Windows_NT");
  EXPECT_EQ(Value(user, u"PATH"), u"C:\\a;C:\\c");
}

TEST_F(DropTest, ACollapsedVariableOpensWhileThePointerRestsOnIt) {
  Open();
  TETree& user = window->editor().UserTree();
  TreeView& view = window->userView();
  Select(view, u"PATH", 0);
  TreeNode& temp = *user.FindVariable(u"TEMP");
  // TEMP has never been selected, so it is still collapsed.
  ASSERT_FALSE(temp.IsExpanded());
  std::unique_ptr<TreeDataObject> data = view.MakeDragData();
  ASSERT_NE(data, nullptr);
  const POINT point = OnRow(view, temp, false);
  DWORD effect = DROPEFFECT_MOVE;
  view.DropTarget()->DragEnter(data.get(), MK_LBUTTON, {point.x, point.y}, &effect);
  // A DragOver right after DragEnter does not expand the row; one after 800 ms of resting on it
  // does.
  view.DropTarget()->DragOver(MK_LBUTTON, {point.x, point.y}, &effect);
  EXPECT_FALSE(temp.IsExpanded()) << "not at once";
  Sleep(800);
  view.DropTarget()->DragOver(MK_LBUTTON, {point.x, point.y}, &effect);
  EXPECT_TRUE(temp.IsExpanded());
  // The child now has a row rectangle, so it is shown.
  EXPECT_TRUE(view.RowRect(*temp.Children()[0]));
  // Leaving without a drop changes nothing, including the focus.
  view.DropTarget()->DragLeave();
  EXPECT_EQ(user.GetFocusedNode(), user.FindVariable(u"PATH")->Children()[0].get()) << "the dragged node stays focused";
}

TEST_F(DropTest, RefusedOverReadOnlyAndUnsplitVariables) {
  Open();
  TETree& user = window->editor().UserTree();
  TreeView& view = window->userView();
  // Registers TEMP in the exclusions. The test name shows this leaves TEMP unsplit, and drops onto
  // it are then refused.
  window->options().GetExclusions().Add(u"TEMP", false, true);
  Select(view, u"PATH", 0);
  for (const char16_t* name : {u"USERNAME", u"TEMP"}) {
    const auto [over, dropped] = Drag(view, view, OnRow(view, *user.FindVariable(name), true));
    EXPECT_EQ(over, DWORD{DROPEFFECT_NONE}) << platform::ToWide(name);
    EXPECT_EQ(dropped, DWORD{DROPEFFECT_NONE}) << platform::ToWide(name);
  }
  EXPECT_EQ(Value(user, u"PATH"), u"C:\\a;C:\\b;C:\\c");
  EXPECT_FALSE(window->editor().IsModified());
  Select(view, u"USERNAME");
  // No drag data comes out of a read-only variable.
  EXPECT_EQ(view.MakeDragData(), nullptr) << "nothing is dragged out of a read-only variable";
}

TEST_F(DropTest, NothingGoesToOrFromTheSystemScopeWithoutWriteAccess) {
  Open(false);
  Select(window->systemView(), u"OS");
  // Without write access, no drag can start from the system tree.
  EXPECT_EQ(window->systemView().MakeDragData(), nullptr);
  Select(window->userView(), u"TEMP");
  // The refusal already shows in DragEnter's effect, and TEMP stays in the user scope.
  EXPECT_EQ(Drag(window->userView(), window->systemView(), BelowTheRows(window->systemView())).first,
            DWORD{DROPEFFECT_NONE});
  EXPECT_TRUE(window->editor().UserTree().IsExist(u"TEMP"));
}

}  // namespace
}  // namespace zelkora::ui
