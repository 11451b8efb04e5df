#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "dialogs/FormExclusionVar.h"
#include "dialogs/FormOptions.h"
#include "doubles/MemoryRegistry.h"
#include "i18n/LanguageSelection.h"
#include "platform/ResourceCatalogues.h"
#include "settings/Options.h"
#include "settings/RegistryOptionsStore.h"

namespace zelkora::ui {
namespace {

// Control ids of the two dialogs.
constexpr int kName = 101, kNotSplit = 103, kNotCheck = 104, kErrorSign = 105, kError = 106;
constexpr int kOnDelete = 101, kMisc = 103, kAnimation = 105, kExcludeList = 106, kGrid = 107, kAdd = 108, kDelete = 109,
              kEdit = 110;

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
bool Ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The rows of the grid as the user reads them: "name|split mark|check mark".
std::vector<std::wstring> Rows(HWND dialog, const TExclusions& shown) {
  HWND grid = GetDlgItem(dialog, kGrid);
  std::vector<std::wstring> rows;
  const int count = static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[64]{};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(grid, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    const TExclusion& entry = shown.GetValue(static_cast<std::size_t>(i));
    rows.push_back(std::wstring(text) + (entry.isSplit() ? L"|" : L"|x") + (entry.isCheck() ? L"|" : L"|x"));
  }
  return rows;
}

int FocusedRow(HWND dialog) {
  return static_cast<int>(
      SendMessageW(GetDlgItem(dialog, kGrid), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void FocusRow(HWND dialog, int row) {
  LVITEMW state{};
  state.stateMask = state.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(GetDlgItem(dialog, kGrid), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

// Types into the entry dialog once it opens, sets its boxes and presses OK
// (or Cancel when `ok` is false).
void WhenEntryOpens(std::wstring name, bool notSplit, bool notCheck, bool ok = true) {
  test::WhenDialogOpens(L"Variable", [=](HWND dialog) {
    SetDlgItemTextW(dialog, kName, name.c_str());
    if (Ticked(dialog, kNotSplit) != notSplit) Click(dialog, kNotSplit);
    if (Ticked(dialog, kNotCheck) != notCheck) Click(dialog, kNotCheck);
    Click(dialog, ok ? IDOK : IDCANCEL);
  });
}

TEST(ExclusionEntryDialog, ValidatesLiveAndReplacesTheEntryOnOk) {
  TExclusions list;
  list.Add(u"Path", false, true);
  list.Add(u"INCLUDE", true, false);
  struct Step {
    const wchar_t* typed;
    bool notSplit;
    bool notCheck;
    const wchar_t* message;
  };
  const Step steps[] = {
      {L"Path", true, true, L""},
      {L"PATH", true, true, L""},  // the entry itself, in another case
      {L"  include ", true, true, L"This variable already exists"},
      {L"   ", true, true, L"Variable name can't be empty"},
      {L"Path", false, false, L"At least one option must be selected"},
      {L" PATH\t", true, false, L""},
  };
  bool okAtOpen = true;
  bool presetSplit = false;
  bool presetCheck = true;
  std::vector<std::wstring> messages;
  std::vector<bool> okStates;
  std::vector<bool> signs;
  test::WhenDialogOpens([&](HWND dialog) {
    okAtOpen = Enabled(dialog, IDOK);
    presetSplit = Ticked(dialog, kNotSplit);
    presetCheck = Ticked(dialog, kNotCheck);
    for (const Step& step : steps) {
      SetDlgItemTextW(dialog, kName, step.typed);
      if (Ticked(dialog, kNotSplit) != step.notSplit) Click(dialog, kNotSplit);
      if (Ticked(dialog, kNotCheck) != step.notCheck) Click(dialog, kNotCheck);
      messages.push_back(test::WindowText(GetDlgItem(dialog, kError)));
      okStates.push_back(Enabled(dialog, IDOK));
      signs.push_back(IsWindowVisible(GetDlgItem(dialog, kErrorSign)) != FALSE);
    }
    // A refused last step must fail the test, not leave the dialog open.
    Click(dialog, Enabled(dialog, IDOK) ? IDOK : IDCANCEL);
  });
  EXPECT_TRUE(TfrmExclusionVar::createAndShowModal(nullptr, list, u"Path"));
  EXPECT_FALSE(okAtOpen) << "opening changes nothing";
  EXPECT_TRUE(presetSplit);
  EXPECT_FALSE(presetCheck);
  ASSERT_EQ(messages.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(messages[i], steps[i].message) << i;
    EXPECT_EQ(okStates[i], messages[i].empty()) << i;
    EXPECT_EQ(signs[i], !messages[i].empty()) << i;
  }
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetKey(1), u"PATH") << "renamed, without the blanks around it";
  EXPECT_FALSE(list.isSplit(u"PATH"));
  EXPECT_TRUE(list.isCheck(u"PATH"));

  // Ticking and clearing a box counts as a change; Cancel keeps the list.
  bool okAfterToggle = false;
  test::WhenDialogOpens([&](HWND dialog) {
    Click(dialog, kNotCheck);
    Click(dialog, kNotCheck);
    okAfterToggle = Enabled(dialog, IDOK);
    Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(TfrmExclusionVar::createAndShowModal(nullptr, list, u"INCLUDE"));
  EXPECT_TRUE(okAfterToggle);
  EXPECT_EQ(list.Count(), 2u);
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\Exclusions", u"Path", 1);
    options = std::make_unique<TOptions>(OptionsMode::Registry, std::make_unique<RegistryOptionsStore>(registry), 1,
                                         std::vector<ToolbarRecord>{});
    options->Load();
    options->GetExclusions().AddOnChange([this] { ++changes; });
    registry.DeleteKeyTree(RegRoot::CurrentUser, u"Software\\Zelkora");
  }

  MemoryRegistry registry;
  std::unique_ptr<TOptions> options;
  int changes = 0;
};

TEST_F(OptionsDialogTest, AddEditDeleteWorkOnACopyThatCancelDrops) {
  std::vector<std::vector<std::wstring>> seen;
  std::vector<int> focus;
  std::vector<bool> buttons;
  test::WhenDialogOpens(L"Options", [&](HWND dialog) {
    // The dialog's copy is not reachable; the rows are read against a
    // mirror kept in step with what the user does.
    TExclusions mirror;
    mirror.Add(u"Path", false, true);
    buttons.push_back(Enabled(dialog, kEdit));

    WhenEntryOpens(L"INCLUDE", true, true);
    Click(dialog, kAdd);
    mirror.Add(u"INCLUDE", false, false);
    seen.push_back(Rows(dialog, mirror));

    WhenEntryOpens(L"LIB", true, true, false);
    Click(dialog, kAdd);
    seen.push_back(Rows(dialog, mirror));

    FocusRow(dialog, 1);
    WhenEntryOpens(L"ABC", false, true);
    Click(dialog, kEdit);
    mirror.Remove(u"Path");
    mirror.Add(u"ABC", true, false);
    seen.push_back(Rows(dialog, mirror));

    FocusRow(dialog, 1);
    Click(dialog, kDelete);
    mirror.Remove(u"INCLUDE");
    focus.push_back(FocusedRow(dialog));
    Click(dialog, kDelete);
    focus.push_back(FocusedRow(dialog));
    buttons.push_back(Enabled(dialog, kEdit));
    buttons.push_back(Enabled(dialog, kDelete));
    Click(dialog, kOnDelete);
    Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(TfrmOptions::createAndShowModal(nullptr, *options));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::vector<std::wstring>{L"INCLUDE|x|x", L"Path|x|"}));
  EXPECT_EQ(seen[1], seen[0]) << "Cancel in the entry dialog adds nothing";
  EXPECT_EQ(seen[2], (std::vector<std::wstring>{L"ABC||x", L"INCLUDE|x|x"}));
  EXPECT_EQ(focus, (std::vector<int>{0, -1})) << "the row before the last one takes the focus";
  EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));

  EXPECT_EQ(changes, 0) << "nothing reaches the live list";
  EXPECT_TRUE(options->GetExclusions().ContainsKey(u"Path"));
  EXPECT_FALSE(options->onDeleteConfirmation);
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, u"Software\\Zelkora")) << "nothing saved";
}

TEST_F(OptionsDialogTest, OkReplacesTheLiveListAndSaves) {
  test::WhenDialogOpens(L"Options", [&](HWND dialog) {
    WhenEntryOpens(L"INCLUDE", false, true);
    Click(dialog, kAdd);
    Click(dialog, kOnDelete);
    Click(dialog, kAnimation);
    Click(dialog, IDOK);
  });
  EXPECT_TRUE(TfrmOptions::createAndShowModal(nullptr, *options));
  EXPECT_TRUE(options->onDeleteConfirmation);
  EXPECT_FALSE(options->isAnimation);
  EXPECT_EQ(options->GetExclusions().Count(), 2u);
  EXPECT_FALSE(options->GetExclusions().isCheck(u"include"));
  EXPECT_EQ(changes, 3) << "one removed, two added";
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora\\Exclusions", u"INCLUDE"), 2u);
  EXPECT_EQ(registry.GetDword(RegRoot::CurrentUser, u"Software\\Zelkora", u"onDeleteConfirmation"), 1u);
}

// Russian texts widen the top right frame and so the dialog: the exclusion
// list below follows, its buttons at its right edge, OK and Cancel centred.
TEST_F(OptionsDialogTest, TheListSpansADialogGrownForItsTexts) {
  SelectLanguage(u"ru", platform::ResourceCatalogues{});
  RECT client{}, misc{}, list{}, grid{}, add{}, ok{}, cancel{};
  test::WhenDialogOpens(L"\u041f\u0430\u0440\u0430\u043c\u0435\u0442\u0440\u044b", [&](HWND dialog) {
    GetClientRect(dialog, &client);
    const std::pair<int, RECT*> parts[] = {{kMisc, &misc}, {kExcludeList, &list}, {kGrid, &grid},
                                           {kAdd, &add},   {IDOK, &ok},           {IDCANCEL, &cancel}};
    for (const auto& [id, box] : parts) {
      GetWindowRect(GetDlgItem(dialog, id), box);
      MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(box), 2);
    }
    Click(dialog, IDCANCEL);
  });
  TfrmOptions::createAndShowModal(nullptr, *options);
  SelectLanguage(u"en", platform::ResourceCatalogues{});
  ASSERT_GT(client.right, 0) << "the dialog did not open";
  EXPECT_EQ(list.right, misc.right);
  EXPECT_GT(add.left, grid.right);
  EXPECT_LT(add.right, list.right);
  EXPECT_LE(std::abs((ok.left + cancel.right) - client.right), 2) << "OK and Cancel centred";
}

}  // namespace
}  // namespace zelkora::ui
