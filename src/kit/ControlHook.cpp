#include "kit/ControlHook.h"

#include <exception>
#include <utility>

#include "kit/UnexpectedError.h"

namespace zelkora::kit {
namespace {

// Where a hook that had to stay in a chain leaves the procedure to pass on to.
constexpr wchar_t kPassOnProperty[] = L"ZelkoraHookPassOn";

}  // namespace

void ControlHook::Attach(HWND control, Handler handler) {
  if (control == nullptr || control_ != nullptr || GetWindowLongPtrW(control, GWLP_USERDATA) != 0) return;
  control_ = control;
  handler_ = std::move(handler);
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlHook::Procedure)));
}

void ControlHook::Detach() {
  if (control_ == nullptr) return;
  handler_ = nullptr;
  // Hooked again after us, the chain still runs through Procedure: it then
  // passes every message on, as long as the window lives.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control_, GWLP_WNDPROC)) == &ControlHook::Procedure) {
    SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  } else {
    SetPropW(control_, kPassOnProperty, reinterpret_cast<HANDLE>(original_));
  }
  SetWindowLongPtrW(control_, GWLP_USERDATA, 0);
  control_ = nullptr;
}

LRESULT ControlHook::CallControl(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(original_, control_, message, wParam, lParam);
}

LRESULT CALLBACK ControlHook::Procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* hook = reinterpret_cast<ControlHook*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  if (hook == nullptr) {
    const auto passOn = reinterpret_cast<WNDPROC>(GetPropW(control, kPassOnProperty));
    if (message == WM_NCDESTROY) RemovePropW(control, kPassOnProperty);
    return passOn != nullptr ? CallWindowProcW(passOn, control, message, wParam, lParam)
                             : DefWindowProcW(control, message, wParam, lParam);
  }
  // The handler may detach the hook, or end its owner.
  const WNDPROC original = hook->original_;
  if (hook->handler_) {
    bool handled = false;
    LRESULT result = 0;
    try {
      result = hook->handler_(message, wParam, lParam, handled);
    } catch (...) {
      ReportUnexpectedError(std::current_exception());
      return 0;
    }
    if (handled) return result;
  }
  const LRESULT result = CallWindowProcW(original, control, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The window is gone and its handle may come back for another one,
    // which a later Detach must not touch.
    if (auto* still = reinterpret_cast<ControlHook*>(GetWindowLongPtrW(control, GWLP_USERDATA))) {
      still->control_ = nullptr;
      still->handler_ = nullptr;
    }
  }
  return result;
}

}  // namespace zelkora::kit
