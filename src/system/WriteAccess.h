#pragma once
// Whether this process may change the system variables: a value written to
// and deleted from the key above them, so nothing is left behind.
namespace zelkora {

class IRegistry;

// Never throws; any failure means no write access.
bool ProbeSystemWriteAccess(IRegistry& registry);

}  // namespace zelkora
