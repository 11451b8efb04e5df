#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "doubles/FakeFileSystem.h"
#include "doubles/FakeProfiles.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "system/Profiles.h"
#include "editor/Editor.h"
#include "model/TreeBackup.h"

namespace zelkora {
namespace {

constexpr std::int32_t kWellKnownGroup = 5;

void AddProfile(MemoryRegistry& registry, std::u16string_view sid, std::u16string_view folder,
                std::uint32_t type = RegType::ExpandString) {
  registry.SetText(RegRoot::LocalMachine, std::u16string(kProfileListKey) + u"\\" + std::u16string(sid),
                   u"ProfileImagePath", folder, type);
}

// A deleted account, the service accounts and a group stay out; users are
// sorted by domain, then name, folding a to z only.
TEST(Profiles, TheSelectorListsUserAccountsWithAProfileFolderSorted) {
  MemoryRegistry registry;
  testing::FakeAccounts accounts;
  testing::FakeFileSystem fileSystem;
  const auto user = [](std::u16string name, std::u16string domain, std::int32_t type = kUserSidType) {
    return UserInfo{std::move(name), std::move(domain), u"", type, u""};
  };
  AddProfile(registry, u"S-1-5-18", u"%systemroot%\\system32\\config\\systemprofile");
  AddProfile(registry, u"S-1-5-19", u"%systemroot%\\ServiceProfiles\\LocalService");
  AddProfile(registry, u"S-1-5-21-9-1001", u"%USERS%\\bob");
  AddProfile(registry, u"S-1-5-21-9-1002", u"C:\\Users\\Alice", RegType::String);
  AddProfile(registry, u"S-1-5-21-9-1003", u"C:\\Users\\gone");  // deleted account
  AddProfile(registry, u"S-1-5-21-7-1104", u"C:\\Users\\zed");
  AddProfile(registry, u"S-1-5-21-9-1005", u"C:\\Users\\nofolder");
  registry.SetDword(RegRoot::LocalMachine, std::u16string(kProfileListKey) + u"\\S-1-5-21-9-1006",
                    u"ProfileImagePath", 1);  // a folder of another type counts as none
  accounts.bySid[u"S-1-5-18"] = user(u"SYSTEM", u"NT AUTHORITY", kWellKnownGroup);
  accounts.bySid[u"S-1-5-19"] = user(u"LOCAL SERVICE", u"NT AUTHORITY", kWellKnownGroup);
  accounts.bySid[u"S-1-5-21-9-1001"] = user(u"bob", u"PC1");
  accounts.bySid[u"S-1-5-21-9-1002"] = user(u"Alice", u"PC1");
  accounts.bySid[u"S-1-5-21-7-1104"] = user(u"zed", u"AD");
  accounts.bySid[u"S-1-5-21-9-1005"] = user(u"nofolder", u"PC1");
  accounts.bySid[u"S-1-5-21-9-1006"] = user(u"odd", u"PC1");
  accounts.loggedIn = user(u"bob", u"PC1");
  for (const char16_t* folder : {u"C:\\Users\\bob", u"C:\\Users\\Alice", u"C:\\Users\\gone", u"C:\\Users\\zed",
                                 u"C:\\Windows\\system32\\config\\systemprofile"}) {
    fileSystem.AddDirectory(folder);
  }

  const std::vector<UserInfo> users = GetUsers(registry, accounts);
  const UserSelectorEntries entries = BuildUserSelector(users, accounts.LoggedInUser(), true, fileSystem);
  EXPECT_TRUE(entries.enabled);
  EXPECT_EQ(entries.captions,
            (std::vector<std::u16string>{u"AD\\zed", u"PC1\\Alice", u"PC1\\bob [logged in]"}));
  ASSERT_EQ(entries.users.size(), 3u);
  EXPECT_EQ(entries.loggedIn, 2u);
  EXPECT_EQ(entries.users[2].Sid, u"S-1-5-21-9-1001");
  EXPECT_EQ(entries.users[2].ProfileFolder, u"C:\\Users\\bob");
  EXPECT_EQ(entries.users[1].ProfileFolder, u"C:\\Users\\Alice");

  // Without write access the profile list is not the selector's business.
  const UserSelectorEntries single = BuildUserSelector(users, accounts.LoggedInUser(), false, fileSystem);
  EXPECT_FALSE(single.enabled);
  EXPECT_EQ(single.captions, std::vector<std::u16string>{u"PC1\\bob [logged in]"});
  EXPECT_EQ(single.loggedIn, 0u);
  EXPECT_TRUE(single.users[0].Sid.empty());
}

// The user tree over other users' hives: one loaded here is read and
// written where it was loaded and unloaded when the tree moves on or the
// editor goes; one already present is used as it is.
class HiveSwitch : public ::testing::Test {
 protected:
  static constexpr std::u16string_view kCarol = u"S-1-5-21-9-2001";  // hive on disk only
  static constexpr std::u16string_view kDave = u"S-1-5-21-9-2002";   // logged on elsewhere
  static constexpr std::u16string_view kEve = u"S-1-5-21-9-2003";    // hive file unreadable

  HiveSwitch() {
    registry_.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    registry_.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"MINE", u"1");
    registry_.AddHiveFile(u"C:\\Users\\carol\\ntuser.dat");
    registry_.SetText(RegRoot::Users, std::u16string(kDave) + u"\\Environment", u"DAVES", u"d");
    system_.readProcessVariable = [](std::u16string_view name) {
      return name == u"USERNAME" ? std::u16string(u"me") : std::u16string();
    };
    system_.hives = &hives_;
  }

  static UserInfo User(std::u16string name, std::u16string_view sid) {
    return UserInfo{name, u"PC1", std::u16string(sid), kUserSidType, u"C:\\Users\\" + name};
  }
  std::unique_ptr<Editor> StartEditor() {
    auto editor = std::make_unique<Editor>(TreeServices{registry_, fileSystem_, prompts_}, system_, exclusions_);
    editor->Start(true);
    return editor;
  }
  // The carol's hive as the loader leaves it: a key of HKEY_USERS.
  void CarolsHiveHolds(std::u16string_view name, std::u16string_view value) {
    registry_.SetText(RegRoot::Users, std::u16string(kCarol) + u"\\Environment", name, value);
  }

  MemoryRegistry registry_;
  testing::FakeFileSystem fileSystem_;
  testing::ScriptedPrompts prompts_;
  testing::FakeHiveLoader hives_{registry_};
  TExclusions exclusions_;
  EditorSystem system_;
};

TEST_F(HiveSwitch, AHiveLoadedHereIsEditedSavedAndUnloadedWhenTheTreeMovesOnOrTheEditorGoes) {
  auto editor = StartEditor();
  ASSERT_TRUE(editor->SwitchUser(User(u"carol", kCarol), false));
  EXPECT_EQ(hives_.loads, std::vector<std::u16string>{std::u16string(kCarol)});
  TETree& user = editor->UserTree();
  EXPECT_FALSE(user.IsExist(u"MINE"));
  EXPECT_FALSE(user.IsExist(u"USERNAME"));  // another user's tree holds no read-only variables

  user.AddVariable(u"CAROLS", u"c", TRegDataType::rdString, false);
  editor->Push();
  editor->Save();
  EXPECT_EQ(registry_.GetText(RegRoot::Users, std::u16string(kCarol) + u"\\Environment", u"CAROLS"), u"c");

  // A refresh finds the hive loaded by this program and keeps it.
  ASSERT_TRUE(editor->ReloadTrees());
  EXPECT_EQ(hives_.loads.size(), 1u);
  EXPECT_TRUE(hives_.unloads.empty());
  EXPECT_TRUE(user.IsExist(u"CAROLS"));

  // Dave's hive is present already: nothing is loaded, carol's goes.
  ASSERT_TRUE(editor->SwitchUser(User(u"dave", kDave), false));
  EXPECT_EQ(hives_.loads.size(), 1u);
  EXPECT_EQ(hives_.unloads, std::vector<std::u16string>{std::u16string(kCarol)});
  EXPECT_TRUE(user.IsExist(u"DAVES"));
  EXPECT_FALSE(registry_.HasKey(RegRoot::Users, kCarol));

  // Back to the logged-in user's own key, then carol again, then the end.
  ASSERT_TRUE(editor->SwitchUser(User(u"carol", kCarol), false));
  ASSERT_TRUE(editor->SwitchUser(UserInfo{u"me", u"PC1", u"", kUserSidType, u""}, true));
  EXPECT_EQ(hives_.unloads.size(), 2u);
  ASSERT_TRUE(editor->SwitchUser(User(u"carol", kCarol), false));
  editor.reset();
  EXPECT_EQ(hives_.unloads.size(), 3u);
  EXPECT_FALSE(registry_.HasKey(RegRoot::Users, kCarol));
}

// A backup of another user's tree reads that user's hive, names that user,
// and imports into the importing user's own key; the system's part follows.
TEST_F(HiveSwitch, ABackupHoldsTheKeysOfTheUserTheTreeShows) {
  auto editor = StartEditor();
  const auto runningUser = [] { return std::u16string(u"me"); };
  const auto keysNow = [&] {
    return TreeBackupKeys({&editor->SystemTree(), &editor->UserTree()}, editor->ShownUserName(runningUser));
  };

  std::vector<BackupKey> keys = keysNow();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].root, RegRoot::CurrentUser);
  EXPECT_EQ(keys[0].path, Editor::kUserKey);
  EXPECT_EQ(keys[0].comment, u"User: me");
  EXPECT_EQ(keys[1].root, RegRoot::LocalMachine);
  EXPECT_EQ(keys[1].path, Editor::kSystemKey);

  ASSERT_TRUE(editor->SwitchUser(User(u"carol", kCarol), false));
  keys = keysNow();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].root, RegRoot::Users);
  EXPECT_EQ(keys[0].path, u"\\" + std::u16string(kCarol) + u"\\Environment");
  EXPECT_EQ(keys[0].comment, u"User: carol");
  EXPECT_EQ(keys[0].scriptKey, u"HKEY_CURRENT_USER\\Environment");
  EXPECT_EQ(keys[1].root, RegRoot::LocalMachine);
}

TEST_F(HiveSwitch, AHiveThatCannotBeLoadedChangesNothing) {
  auto editor = StartEditor();
  ASSERT_TRUE(editor->SwitchUser(User(u"carol", kCarol), false));
  TETree& user = editor->UserTree();
  user.AddVariable(u"UNSAVED", u"u", TRegDataType::rdString, false);
  editor->Push();
  ASSERT_TRUE(editor->IsModified());
  prompts_.answer = ModalResult::No;

  EXPECT_FALSE(editor->SwitchUser(User(u"eve", kEve), false));
  EXPECT_EQ(prompts_.shown.back(), u"Can not load profile of the user 'eve'");
  EXPECT_TRUE(user.IsExist(u"UNSAVED"));
  EXPECT_TRUE(editor->IsModified());
  EXPECT_TRUE(editor->UndoStack().IsUndoable());
  ASSERT_TRUE(editor->ShownUser());
  EXPECT_EQ(editor->ShownUser()->Sid, kCarol);
  // Carol's hive stays loaded: the tree still shows it.
  EXPECT_TRUE(hives_.unloads.empty());
  EXPECT_TRUE(editor->ReloadTrees());
  EXPECT_EQ(hives_.loads.size(), 1u);
}

TEST_F(HiveSwitch, TheSaveQuestionDecidesWhatHappensToUnsavedEdits) {
  struct Case {
    ModalResult answer;
    bool switched;
    bool saved;
  };
  for (const Case& c : {Case{ModalResult::Cancel, false, false}, Case{ModalResult::No, true, false},
                        Case{ModalResult::Yes, true, true}}) {
    const std::string what = "answer " + std::to_string(static_cast<int>(c.answer));
    MemoryRegistry registry;
    registry.SetText(RegRoot::LocalMachine, Editor::kSystemKey, u"OS", u"Windows_NT");
    registry.SetText(RegRoot::CurrentUser, Editor::kUserKey, u"MINE", u"1");
    registry.CreateKey(RegRoot::Users, std::u16string(kDave) + u"\\Environment");
    testing::ScriptedPrompts prompts;
    Editor editor({registry, fileSystem_, prompts}, system_, exclusions_);
    editor.Start(true);
    editor.UserTree().AddVariable(u"EDIT", u"e", TRegDataType::rdString, false);
    editor.Push();
    prompts.answer = c.answer;

    EXPECT_EQ(editor.SwitchUser(User(u"dave", kDave), false), c.switched) << what;
    EXPECT_EQ(prompts.shown.front(), u"All changes will be lost after switching user\r\nDo you want to save the changes?");
    EXPECT_EQ(editor.UserTree().IsExist(u"EDIT"), !c.switched) << what;
    EXPECT_EQ(editor.IsModified(), !c.switched) << what;
    EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, Editor::kUserKey, u"EDIT").has_value(), c.saved) << what;
  }
}

}  // namespace
}  // namespace zelkora
