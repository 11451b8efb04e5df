#pragma once
// This process's own environment and account.
#include <string>
#include <string_view>

namespace zelkora::platform {

// The variable's value in this process; empty when unset.
std::u16string ReadProcessVariable(std::u16string_view name);

// The logged-on user's account name; empty when the system does not say.
std::u16string CurrentUserName();

}  // namespace zelkora::platform
