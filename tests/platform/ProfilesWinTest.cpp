// Other users' hives against the real registry: a hive file saved from a
// scratch key is loaded, edited through the editor, saved into the loaded
// hive and unloaded when the editor goes. And the account lookups the
// profile list relies on.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "ScratchKey.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/FileSystemWin.h"
#include "platform/HiveWin.h"
#include "platform/RegistryWin.h"
#include "platform/Security.h"
#include "platform/WideText.h"
#include "editor/Editor.h"

namespace zelkora::platform {
namespace {

// GetTempPathW returns the length without the terminating NUL, and the folder ends in a backslash,
// so the stem is appended directly.
std::wstring TempFolder(const std::wstring& stem) {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder, length) + stem;
}

class ProfilesWin : public ScratchKeyTest {
 protected:
  // RegSaveKeyW needs the backup privilege. The folder stands for the test user's profile. Any
  // ntuser.dat already there is deleted, since RegSaveKeyW fails when its file exists.
  void SetUp() override {
    ScratchKeyTest::SetUp();
    ASSERT_TRUE(EnableProcessPrivilege(SE_BACKUP_NAME));
    name_ = L"ZelkoraTestUser" + std::to_wstring(GetCurrentProcessId());
    folder_ = TempFolder(name_);
    CreateDirectoryW(folder_.c_str(), nullptr);
    hiveFile_ = folder_ + L"\\ntuser.dat";
    DeleteFileW(hiveFile_.c_str());
  }
  void TearDown() override {
    // The hive file is deleted first, because RemoveDirectoryW removes only an empty folder.
    DeleteFileW(hiveFile_.c_str());
    RemoveDirectoryW(folder_.c_str());
    ScratchKeyTest::TearDown();
  }

  std::wstring name_;
  std::wstring folder_;
  std::wstring hiveFile_;
  WinRegistry registry_;
  WinFileSystem fileSystem_;
  WinHiveLoader hives_;
  testing::ScriptedPrompts prompts_;
};

// The scratch key, with an Environment subkey holding HIVEPATH, is saved as ntuser.dat in the
// profile folder. SwitchUser loads that file under HKEY_USERS by the account name. The new
// variable reaches the loaded hive through Push and Save, and the original value stays intact.
TEST_F(ProfilesWin, AHiveSavedWithRegSaveKeyAndLoadedBackIsEditedAndSaved) {
  {
    RegKey environment;
    ASSERT_EQ(environment.Create(HKEY_CURRENT_USER, Path() + L"\\Environment", KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(environment.WriteText(L"HIVEPATH", L"C:\\Hive;C:\\Old", REG_EXPAND_SZ), ERROR_SUCCESS);
  }
  ASSERT_EQ(RegSaveKeyW(Key().Handle(), hiveFile_.c_str(), nullptr), ERROR_SUCCESS);

  TExclusions exclusions;
  EditorSystem system;
  system.hives = &hives_;
  auto editor = std::make_unique<Editor>(TreeServices{registry_, fileSystem_, prompts_}, system, exclusions);
  editor->Start(true);
  const UserInfo user{u"hiveuser", u"TESTPC", ToUtf16(name_), kUserSidType, ToUtf16(folder_)};
  // The message says whether an error box appeared, which separates a reported load failure from
  // other failures.
  ASSERT_TRUE(editor->SwitchUser(user, false)) << (prompts_.shown.empty() ? "" : "error box shown");
  TETree& tree = editor->UserTree();
  TreeNode* variable = tree.FindVariable(u"HIVEPATH");
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(tree.GetVariableValue(*variable), u"C:\\Hive;C:\\Old");

  tree.AddVariable(u"ADDED", u"new", TRegDataType::rdString, false);
  editor->Push();
  ASSERT_EQ(editor->Save(), Editor::SaveOutcome::Saved);
  {
    RegKey loaded;
    ASSERT_EQ(loaded.OpenForRead(HKEY_USERS, name_ + L"\\Environment"), ERROR_SUCCESS);
    std::wstring text;
    ASSERT_EQ(loaded.ReadText(L"ADDED", text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"new");
    ASSERT_EQ(loaded.ReadText(L"HIVEPATH", text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"C:\\Hive;C:\\Old");
  }
  // A refresh reads the hive where it is: a second load would fail.
  EXPECT_TRUE(editor->ReloadTrees());
  EXPECT_TRUE(prompts_.shown.empty());
  EXPECT_NE(tree.FindVariable(u"ADDED"), nullptr);

  // The editor's end unloads what it loaded.
  editor.reset();
  RegKey unloaded;
  EXPECT_EQ(unloaded.OpenForRead(HKEY_USERS, name_), ERROR_FILE_NOT_FOUND);
}

// SetUp removed ntuser.dat, so the profile folder is empty and the load fails. SwitchUser returns
// false, exactly one error box names the user, no user is shown, and nothing stays mounted under
// HKEY_USERS.
TEST_F(ProfilesWin, AHiveThatCannotBeLoadedIsReportedAndChangesNothing) {
  TExclusions exclusions;
  EditorSystem system;
  system.hives = &hives_;
  Editor editor(TreeServices{registry_, fileSystem_, prompts_}, system, exclusions);
  editor.Start(true);
  const UserInfo user{u"nohive", u"TESTPC", ToUtf16(name_), kUserSidType, ToUtf16(folder_)};
  EXPECT_FALSE(editor.SwitchUser(user, false));
  ASSERT_EQ(prompts_.shown.size(), 1u);
  EXPECT_EQ(prompts_.shown[0], u"Can not load profile of the user 'nohive'");
  EXPECT_FALSE(editor.ShownUser());
  RegKey missing;
  EXPECT_EQ(missing.OpenForRead(HKEY_USERS, name_), ERROR_FILE_NOT_FOUND);
}

// LoggedInUser returns the current account as a user with an empty Sid. LookupSid must reject each
// bad text, including S-1-5-18 followed by a NUL and more text, which must not be read as if it
// ended at the NUL.
TEST(AccountsWin, SidsResolveToAccountsAndTheirTypes) {
  WinAccounts accounts;
  const std::optional<UserInfo> self = accounts.LoggedInUser();
  ASSERT_TRUE(self);
  EXPECT_FALSE(self->Name.empty());
  EXPECT_EQ(self->SidType, kUserSidType);
  EXPECT_TRUE(self->Sid.empty());

  // Local system is a well-known account, not a user.
  const std::optional<UserInfo> system = accounts.LookupSid(u"S-1-5-18");
  ASSERT_TRUE(system);
  EXPECT_NE(system->SidType, kUserSidType);

  // No SID, a deleted account's SID, and a SID cut short by a NUL.
  const std::u16string_view badSids[] = {u"", u"not a sid", u"S-1-5-21-1-2-3-999999",
                                         std::u16string_view(u"S-1-5-18\0x", 10)};
  for (std::u16string_view bad : badSids) {
    EXPECT_FALSE(accounts.LookupSid(bad)) << bad.size();
  }
  // An undefined variable is left in place unexpanded, together with the rest of the text.
  EXPECT_EQ(accounts.ExpandText(u"%ZELKORA_NO_SUCH_VAR%\\x"), u"%ZELKORA_NO_SUCH_VAR%\\x");
}

}  // namespace
}  // namespace zelkora::platform
