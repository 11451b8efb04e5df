#pragma once
// The change broadcast: every top-level window hears that the environment
// changed, so that programs started from them see the new values.
#include <chrono>

namespace zelkora::platform {

// Sends WM_SETTINGCHANGE with "Environment" to all top-level windows and
// waits for each at most `timeoutPerWindow`; a window that hangs or does not
// answer is passed over. Cannot fail.
void BroadcastEnvironmentChange(std::chrono::milliseconds timeoutPerWindow);

}  // namespace zelkora::platform
