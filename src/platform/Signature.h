#pragma once
// Authenticode: whether a program file carries a valid signature that
// chains to a root the system trusts, and who signed it.
#include <windows.h>

#include <optional>
#include <string_view>

#include "system/Publisher.h"

namespace zelkora::platform {

// Checks the file open as `file` (named `path`) with WinVerifyTrust: a
// valid signature over the file as it is, chaining to a trusted root,
// revocation checked over the chain where the system can. No window is
// shown. The signing certificate's subject and thumbprint when the file is
// trusted; nullopt for an unsigned, altered or untrusted file and on any
// failure.
[[nodiscard]] std::optional<Signer> TrustedSigner(HANDLE file, std::u16string_view path);

}  // namespace zelkora::platform
