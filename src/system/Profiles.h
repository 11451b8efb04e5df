#pragma once
// The user accounts with a profile on this machine, and the user selector's
// entries built from them. The system's account services come in through
// IAccounts, so that the rules here run without Windows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class IRegistry;
class IFileSystem;

struct UserInfo {
  std::u16string Name;
  std::u16string Domain;
  std::u16string Sid;  // text form, as the profile list names its subkey
  std::int32_t SidType = 0;
  std::u16string ProfileFolder;
};

// The account type of a user account (SidTypeUser).
constexpr std::int32_t kUserSidType = 1;

class IAccounts {
 public:
  virtual ~IAccounts() = default;
  // Name, Domain and SidType of the account a SID in text form names;
  // nullopt when the text is no SID or the account is unknown (deleted).
  virtual std::optional<UserInfo> LookupSid(std::u16string_view sidText) = 0;
  // Name, Domain and SidType of the account this program runs under.
  virtual std::optional<UserInfo> LoggedInUser() = 0;
  // `text` with its %references% expanded from the program's environment.
  virtual std::u16string ExpandText(std::u16string_view text) = 0;
};

constexpr std::u16string_view kProfileListKey = u"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The user accounts of the profile list, sorted by domain, then name. An
// entry that cannot be resolved or read is left out; never throws.
std::vector<UserInfo> GetUsers(IRegistry& registry, IAccounts& accounts);

// Name and domain both equal, exactly.
bool IsSameAccount(const UserInfo& a, const UserInfo& b);

struct UserSelectorEntries {
  std::vector<UserInfo> users;         // parallel to `captions`
  std::vector<std::u16string> captions;
  std::optional<std::size_t> loggedIn;  // the logged-in user's entry
  bool enabled = false;
};

// The selector's entries. With write access: every profile of `users` whose
// folder exists and whose name and domain are known, the logged-in user's
// caption marked; without: the logged-in user alone, disabled.
UserSelectorEntries BuildUserSelector(const std::vector<UserInfo>& users, const std::optional<UserInfo>& loggedIn,
                                      bool hasWriteAccess, IFileSystem& fileSystem);

}  // namespace zelkora
