#include "platform/SingleInstance.h"

namespace zelkora::platform {

UINT ActivationMessage() {
  static const UINT message = RegisterWindowMessageW(L"Zelkora: Activate Window");
  return message;
}

InstanceMutex::InstanceMutex() : handle_(CreateMutexW(nullptr, FALSE, L"Zelkora")) {}

InstanceMutex::~InstanceMutex() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

void ActivateRunningInstance() {
  const UINT message = ActivationMessage();
  if (message == 0) return;
  // The running instance may take the foreground from this process. Either
  // call failing only leaves the running window where it is: this start ends
  // all the same.
  AllowSetForegroundWindow(ASFW_ANY);
  PostMessageW(HWND_BROADCAST, message, 0, 0);
}

void AcceptActivation(HWND window) {
  const UINT message = ActivationMessage();
  // Without it only a start at the same level can activate: nothing breaks.
  if (message != 0) ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
}

}  // namespace zelkora::platform
