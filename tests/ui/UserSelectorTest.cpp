// The user selector of the main window over an in-memory profile list:
// which accounts it offers and what picking one does to the user tree.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/FakeProfiles.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {
namespace {

constexpr std::int32_t kWellKnownGroup = 5;
// Alice's SID sorts after Bob's and her profile is added last, yet the first test expects her
// first, so the offered order comes from neither of these.
constexpr std::u16string_view kAlice = u"S-1-5-21-9-1002";
constexpr std::u16string_view kBob = u"S-1-5-21-9-1001";

class UserSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current user's and the machine's environment keys each get a value before any window
    // opens.
    registry_.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"TEMP", u"C:\\Temp");
    registry_.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    // Bob is logged on: his hive is present.
    registry_.SetText(RegRoot::Users, std::u16string(kBob) + u"\\Environment", u"TEMP", u"C:\\Temp");
    // SYSTEM gets kWellKnownGroup rather than kUserSidType, and the first test expects only two
    // entries, so neither this profile nor the deleted one below is offered.
    AddProfile(u"S-1-5-18", u"C:\\Windows\\system32\\config\\systemprofile", u"SYSTEM", u"NT AUTHORITY",
               kWellKnownGroup);
    // An empty name skips the bySid entry, so looking up this SID's account finds nothing.
    AddProfile(u"S-1-5-21-9-1003", u"C:\\Users\\gone", u"", u"", 0);  // deleted: no account
    AddProfile(kBob, u"C:\\Users\\bob", u"bob", u"PC1", kUserSidType);
    AddProfile(kAlice, u"C:\\Users\\Alice", u"Alice", u"PC1", kUserSidType);
    // The logged-in entry matches bob's name and domain, and the tests expect his row to carry the
    // " [logged in]" suffix.
    accounts_.loggedIn = UserInfo{u"bob", u"PC1", u"", kUserSidType, u""};
  }
  // Destroying the window here, while the doubles it was handed still live, lets its shutdown work
  // run against them. The hive unload is checked this way.
  void TearDown() override { window_.reset(); }

  void AddProfile(std::u16string_view sid, std::u16string_view folder, std::u16string name, std::u16string domain,
                  std::int32_t type) {
    // Each profile is a ProfileImagePath value under the profile list key, and its folder is made
    // to exist in the fake file system.
    registry_.SetText(RegRoot::LocalMachine, std::u16string(kProfileListKey) + u"\\" + std::u16string(sid),
                      u"ProfileImagePath", folder);
    fileSystem_.AddDirectory(folder);
    if (!name.empty()) accounts_.bySid[std::u16string(sid)] = UserInfo{name, domain, u"", type, u""};
  }

  void Open(bool writeAccess) {
    MainWindowServices services{registry_, fileSystem_, prompts_, [](std::u16string_view) { return std::u16string(); },
                                [] {}, writeAccess, u"", &accounts_, &hives_};
    // The chooser is copied when the window opens, so a test must set chooseBackupFile_ before
    // calling Open.
    services.chooseBackupFile = chooseBackupFile_;
    window_ = std::make_unique<TfrmMain>(services);
  }

  std::vector<std::wstring> Entries() const {
    const HWND list = window_->userSelector();
    std::vector<std::wstring> entries;
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXTLEN gives the length without the terminator. The string is sized to that, and
      // CB_GETLBTEXT fills it.
      std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)), L'\0');
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      entries.push_back(text);
    }
    return entries;
  }
  LRESULT Selected() const { return SendMessageW(window_->userSelector(), CB_GETCURSEL, 0, 0); }
  // As the user's pick arrives: the selection moves, then the notification.
  void Pick(int index) {
    const HWND list = window_->userSelector();
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a real pick brings is
    // sent by hand as a WM_COMMAND.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }
  void EditUserTree() {
    window_->editor().UserTree().AddVariable(u"UNSAVED", u"u", TRegDataType::rdString, false);
    // After the push the editor reports the tree as modified, so the next pick first asks whether
    // to save.
    window_->editor().Push();
  }

  MemoryRegistry registry_;
  testing::FakeFileSystem& fileSystem_ = testing::Lasting<testing::FakeFileSystem>();
  testing::ScriptedPrompts prompts_;
  testing::FakeAccounts accounts_;
  // It works over registry_ and records the SIDs whose hives it loads and unloads.
  testing::FakeHiveLoader hives_{registry_};
  std::function<std::optional<std::u16string>(std::u16string_view)> chooseBackupFile_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(UserSelectorTest, OffersTheUserAccountsSortedWithTheLoggedInUserMarkedAndSelected) {
  Open(true);
  // The entries are domain-qualified names, and bob is selected because he is logged in.
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"PC1\\Alice", L"PC1\\bob [logged in]"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(IsWindowEnabled(window_->userSelector()));
}

TEST_F(UserSelectorTest, WithoutWriteAccessOnlyTheLoggedInUserIsShownAndTheSelectorIsDisabled) {
  Open(false);
  // Without write access the list holds only the logged-in user.
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"PC1\\bob [logged in]"});
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(IsWindowEnabled(window_->userSelector()));
}

TEST_F(UserSelectorTest, APickThatDoesNotHappenPutsTheSelectorBack) {
  Open(true);
  // Cancel at the save question: edits, trees and selection stay.
  EditUserTree();
  // Cancel at the save question abandons the pick, so the selection goes back to bob.
  prompts_.answer = ModalResult::Cancel;
  Pick(0);
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(window_->editor().UserTree().IsExist(u"UNSAVED"));
  EXPECT_TRUE(window_->editor().IsModified());

  // Alice's hive cannot be loaded: the error names her, nothing changes.
  prompts_.answer = ModalResult::No;
  // No skips saving, so the pick goes on to load Alice's hive. That fails because no ntuser.dat
  // exists for her yet.
  Pick(0);
  EXPECT_EQ(prompts_.shown.back(), u"Can not load profile of the user 'Alice'");
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(window_->editor().UserTree().IsExist(u"UNSAVED"));

  // Once it can, the user tree shows her hive and the selector stays on her.
  registry_.AddHiveFile(u"C:\\Users\\Alice\\ntuser.dat");
  // With her hive file present the load succeeds and the unsaved edit is dropped along with the
  // old tree.
  Pick(0);
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(window_->editor().UserTree().IsExist(u"UNSAVED"));
  EXPECT_EQ(hives_.loads, std::vector<std::u16string>{std::u16string(kAlice)});
  // Her hive stays loaded while the window lives and is unloaded when it is destroyed.
  window_.reset();
  EXPECT_EQ(hives_.unloads, std::vector<std::u16string>{std::u16string(kAlice)});
}

// The backup's user part is the user the tree shows, named in its comment,
// still imported into the importing user's own key.
TEST_F(UserSelectorTest, TheBackupHoldsTheShownUsersVariables) {
  wchar_t folder[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  // The process id in the name keeps concurrent runs from sharing a file.
  const std::wstring file = folder + std::wstring(L"zelkora-user-backup-") + std::to_wstring(GetCurrentProcessId()) + L".reg";
  chooseBackupFile_ = [&](std::u16string_view) { return std::optional<std::u16string>(platform::ToUtf16(file)); };
  // Alice's value sits under her SID in the Users root, where her loaded hive is read.
  registry_.SetText(RegRoot::Users, std::u16string(kAlice) + u"\\Environment", u"ALICE_VAR", u"a");
  Open(true);
  Pick(0);
  ASSERT_EQ(Selected(), 0);
  window_->RunCommand(CommandId::FileBackup);

  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  DeleteFileW(file.c_str());
  // Her values are written under HKEY_CURRENT_USER, with a comment naming her.
  EXPECT_NE(script.find("; User: Alice\r\n[HKEY_CURRENT_USER\\Environment]\r\n\"ALICE_VAR\"=\"a\""), std::string::npos)
      << script;
  // TEMP exists only in the current user's key, so its absence shows that key was not exported.
  EXPECT_EQ(script.find("\"TEMP\""), std::string::npos) << "the logged-in user's variables are not Alice's";
}

}  // namespace
}  // namespace zelkora::ui
