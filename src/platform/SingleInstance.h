#pragma once
// The single-instance guard. Every start holds the named mutex "Zelkora"
// for its whole run. A start that cannot even open it (an instance with
// administrator rights made it, and this process may not touch it) asks the
// running instance to come forward and ends; any start that can open it runs
// beside the others, so an instance at the same or a higher level, like the
// elevated one a restart starts while the old one still holds the mutex, is
// never stopped.
#include <windows.h>

#include <utility>

namespace zelkora::platform {

// The number of the registered message "Zelkora: Activate Window", the same
// in every process; 0 when the system refuses to register it.
UINT ActivationMessage();

class InstanceMutex {
 public:
  // Creates the mutex, or opens it when another instance made it.
  InstanceMutex();
  ~InstanceMutex();
  InstanceMutex(InstanceMutex&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  InstanceMutex& operator=(InstanceMutex&&) = delete;
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  // False when the mutex could be neither created nor opened.
  bool Obtained() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

// Posts the activation message to every top-level window; does not wait.
// Does nothing when the message is not registered; a post that fails is not
// reported.
void ActivateRunningInstance();

// Lets the activation message reach `window` from a process with fewer
// rights, which the system would otherwise filter out. On failure only a
// start at the same level can activate `window`; nothing is reported.
void AcceptActivation(HWND window);

}  // namespace zelkora::platform
