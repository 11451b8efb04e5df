#pragma once
// The rule for addresses the update check may fetch: HTTPS only. Plain HTTP
// is allowed for this machine's loopback address alone, and only when the
// build asks for it (a test's own server); neither the user nor the server
// can allow it.
#include <string_view>

namespace zelkora {

// True for "https://host[:port][/...]". With `loopbackHttp` also for
// "http://" to 127.0.0.1, [::1] or localhost. Addresses with user
// information, blanks, backslashes or control characters are refused.
bool IsPermittedUpdateAddress(std::u16string_view address, bool loopbackHttp);

}  // namespace zelkora
