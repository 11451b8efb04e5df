/*
 * Lists the user accounts found in the registry's profile list and turns them into the user
 * selector's entries. GetUsers resolves each profile subkey's SID through IAccounts, keeps user
 * accounts only and reads each one's profile folder. BuildUserSelector then keeps the entries with
 * an existing folder and a known name and domain, and marks the logged-in account; without write
 * access it offers that account alone.
 */
#include "system/Profiles.h"

#include <algorithm>
#include <memory>

#include "i18n/Translate.h"
#include "base/FileSystem.h"
#include "base/TextServices.h"
#include "system/Registry.h"

namespace zelkora {
namespace {

// The folder as stored: an expandable string expanded, another type empty.
std::u16string ReadProfileFolder(const IRegistryKey& key, IAccounts& accounts) {
  constexpr std::u16string_view kFolderValue = u"ProfileImagePath";
  // A missing value, or one of a non-text type, gives an empty folder, which BuildUserSelector
  // later skips.
  const std::optional<std::uint32_t> type = key.ValueType(kFolderValue);
  if (!type || !IsRegTextType(*type)) return {};
  std::u16string folder = key.ReadText(kFolderValue).value_or(std::u16string());
  if (*type == RegType::ExpandString) folder = accounts.ExpandText(folder);
  return folder;
}

}  // namespace

std::vector<UserInfo> GetUsers(IRegistry& registry, IAccounts& accounts) {
  std::vector<UserInfo> users;
  std::vector<std::u16string> sids;
  {
    const std::unique_ptr<IRegistryKey> list = registry.Open(RegRoot::LocalMachine, kProfileListKey, RegAccess::Read);
    if (!list) return users;
    sids = list->SubkeyNames();
  }
  for (const std::u16string& sid : sids) {
    try {
      std::optional<UserInfo> user = accounts.LookupSid(sid);
      // Groups and the system's own service accounts are no users.
      if (!user || user->SidType != kUserSidType) continue;
      const std::unique_ptr<IRegistryKey> profile =
          registry.Open(RegRoot::LocalMachine, std::u16string(kProfileListKey) + u"\\" + sid, RegAccess::Read);
      if (!profile) continue;
      user->Sid = sid;
      user->ProfileFolder = ReadProfileFolder(*profile, accounts);
      users.push_back(std::move(*user));
    } catch (...) {
      // One unreadable profile leaves the others listed.
    }
  }
  // Stable, so accounts whose domain and name compare equal under CompareAsciiFolded keep the
  // order in which the profile list enumerated them.
  std::stable_sort(users.begin(), users.end(), [](const UserInfo& a, const UserInfo& b) {
    const int domain = CompareAsciiFolded(a.Domain, b.Domain);
    if (domain != 0) return domain < 0;
    return CompareAsciiFolded(a.Name, b.Name) < 0;
  });
  return users;
}

bool IsSameAccount(const UserInfo& a, const UserInfo& b) { return a.Name == b.Name && a.Domain == b.Domain; }

UserSelectorEntries BuildUserSelector(const std::vector<UserInfo>& users, const std::optional<UserInfo>& loggedIn,
                                      bool hasWriteAccess, IFileSystem& fileSystem) {
  // TRANSLATORS: follows the name of the user who runs the program in the list of users.
  const std::u16string marker = u" " + _(u"[logged in]");
  UserSelectorEntries entries;
  if (!hasWriteAccess) {
    // The selector then holds only the logged-in account, with its SID and folder cleared; when
    // that account is unknown, an empty UserInfo takes its place, captioned with just a backslash
    // and the marker.
    UserInfo self = loggedIn.value_or(UserInfo{});
    self.Sid.clear();
    self.ProfileFolder.clear();
    entries.captions.push_back(self.Domain + u"\\" + self.Name + marker);
    entries.users.push_back(std::move(self));
    entries.loggedIn = 0;
    return entries;
  }
  entries.enabled = true;
  for (const UserInfo& user : users) {
    if (user.Name.empty() || user.Domain.empty()) continue;
    if (user.ProfileFolder.empty() || !fileSystem.DirectoryExists(user.ProfileFolder)) continue;
    std::u16string caption = user.Domain + u"\\" + user.Name;
    if (loggedIn && IsSameAccount(user, *loggedIn)) {
      caption += marker;
      // The index this entry is about to take, since it is pushed just below; if several entries
      // match, the last one wins.
      entries.loggedIn = entries.users.size();
    }
    entries.captions.push_back(std::move(caption));
    entries.users.push_back(user);
  }
  return entries;
}

}  // namespace zelkora
