#pragma once
// Accounts and privileges: SID text to account, the account this process
// runs under, and enabling a privilege in the process token.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "system/Profiles.h"

namespace zelkora::platform {

// Owns an access token and closes it. Move-only.
class TokenHandle {
 public:
  TokenHandle() = default;
  ~TokenHandle() { Close(); }
  TokenHandle(TokenHandle&& other) noexcept;
  TokenHandle& operator=(TokenHandle&& other) noexcept;
  TokenHandle(const TokenHandle&) = delete;
  TokenHandle& operator=(const TokenHandle&) = delete;

  // The thread's own token, or the process's when the thread has none. Both
  // close the token held first; false, holding none, when it cannot be opened.
  [[nodiscard]] bool OpenCurrent(DWORD access);
  [[nodiscard]] bool OpenProcess(DWORD access);
  HANDLE Get() const { return token_; }
  void Close();

 private:
  HANDLE token_ = nullptr;
};

// Enables `name` (SE_RESTORE_NAME, ...) in the process token; false when the
// token does not hold it or any call fails.
[[nodiscard]] bool EnableProcessPrivilege(const wchar_t* name);

class WinAccounts final : public IAccounts {
 public:
  std::optional<UserInfo> LookupSid(std::u16string_view sidText) override;
  std::optional<UserInfo> LoggedInUser() override;
  std::u16string ExpandText(std::u16string_view text) override;
};

}  // namespace zelkora::platform
