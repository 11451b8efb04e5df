#pragma once
// Whether the machine's administrators let the program look for updates
// when it starts.

namespace zelkora::platform {

// False when the DWORD "DisableUpdateCheck" is set and not 0 under
// HKLM\Software\Policies\Zelkora (group policy) or HKLM\Software\Zelkora
// (the MSI's DISABLEUPDATECHECK=1). Missing or unreadable values allow it.
bool UpdateCheckAtStartAllowed();

}  // namespace zelkora::platform
