#include "platform/Security.h"

#include <sddl.h>

#include <utility>
#include <vector>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

// A SID that ConvertStringSidToSidW allocated; freed with LocalFree.
struct LocalSid {
  ~LocalSid() {
    if (sid != nullptr) LocalFree(sid);
  }
  PSID sid = nullptr;
};

// Name, domain and type of the account; nullopt when the system knows none.
std::optional<UserInfo> LookupAccount(PSID sid) {
  DWORD nameSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use{};
  LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
  if (nameSize == 0) return std::nullopt;
  std::wstring name(nameSize, L'\0');
  std::wstring domain(domainSize + 1, L'\0');
  domainSize = static_cast<DWORD>(domain.size());
  if (!LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use)) {
    return std::nullopt;
  }
  // Cut at the terminating zeros.
  name.resize(wcsnlen(name.c_str(), name.size()));
  domain.resize(wcsnlen(domain.c_str(), domain.size()));
  UserInfo user;
  user.Name = ToUtf16(name);
  user.Domain = ToUtf16(domain);
  user.SidType = static_cast<std::int32_t>(use);
  return user;
}

}  // namespace

TokenHandle::TokenHandle(TokenHandle&& other) noexcept : token_(std::exchange(other.token_, nullptr)) {}

TokenHandle& TokenHandle::operator=(TokenHandle&& other) noexcept {
  if (this != &other) {
    Close();
    token_ = std::exchange(other.token_, nullptr);
  }
  return *this;
}

void TokenHandle::Close() {
  if (token_ != nullptr) CloseHandle(token_);
  token_ = nullptr;
}

bool TokenHandle::OpenCurrent(DWORD access) {
  Close();
  if (OpenThreadToken(GetCurrentThread(), access, TRUE, &token_)) return true;
  token_ = nullptr;
  if (GetLastError() != ERROR_NO_TOKEN) return false;
  return OpenProcess(access);
}

bool TokenHandle::OpenProcess(DWORD access) {
  Close();
  if (OpenProcessToken(GetCurrentProcess(), access, &token_)) return true;
  token_ = nullptr;
  return false;
}

bool EnableProcessPrivilege(const wchar_t* name) {
  TokenHandle token;
  if (!token.OpenProcess(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) return false;
  // Success with ERROR_NOT_ALL_ASSIGNED means the token lacks it.
  if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
  return GetLastError() == ERROR_SUCCESS;
}

std::optional<UserInfo> WinAccounts::LookupSid(std::u16string_view sidText) {
  const std::wstring text = ToWide(sidText);
  if (text.empty() || text.find(L'\0') != std::wstring::npos) return std::nullopt;
  LocalSid sid;
  if (!ConvertStringSidToSidW(text.c_str(), &sid.sid)) return std::nullopt;
  return LookupAccount(sid.sid);
}

std::optional<UserInfo> WinAccounts::LoggedInUser() {
  TokenHandle token;
  if (!token.OpenCurrent(TOKEN_QUERY)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return std::nullopt;
  // DWORD-aligned storage for the variable-length TOKEN_USER.
  std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return std::nullopt;
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  return LookupAccount(user->User.Sid);
}

std::u16string WinAccounts::ExpandText(std::u16string_view text) {
  const std::wstring source = ToWide(text);
  std::vector<wchar_t> buffer(source.size() + 1);
  for (;;) {
    const DWORD length = ExpandEnvironmentStringsW(source.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::u16string(text);
    if (length <= buffer.size()) return AsUtf16(buffer.data());
    buffer.resize(length);
  }
}

}  // namespace zelkora::platform
