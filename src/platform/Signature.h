#pragma once
// Authenticode: whether a program file is signed by a publisher the system
// trusts.
#include <windows.h>

#include <string_view>

namespace zelkora::platform {

// Checks the file open as `file` (named `path`) with WinVerifyTrust: a
// valid signature chaining to a trusted root, revocation checked over the
// chain where the system can. No window is shown. False for an unsigned,
// tampered or untrusted file and on any failure.
[[nodiscard]] bool HasTrustedSignature(HANDLE file, std::u16string_view path);

}  // namespace zelkora::platform
