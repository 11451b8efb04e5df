#pragma once
// Whether this process may change the system variables: a value written to
// and deleted from the key above them, so nothing is left behind.
#include <optional>

namespace zelkora {

class IRegistry;

// Never throws; any failure means no write access. The probe value is
// removed also when the check fails half-way.
bool ProbeSystemWriteAccess(IRegistry& registry);

// The answer for the whole run: probed on the first question, then kept,
// since access does not change while the program runs.
class WriteAccessCheck {
 public:
  explicit WriteAccessCheck(IRegistry& registry) : registry_(registry) {}

  bool HasWriteAccess();

 private:
  IRegistry& registry_;
  std::optional<bool> answer_;
};

}  // namespace zelkora
