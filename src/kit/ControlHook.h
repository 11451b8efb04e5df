#pragma once
// Puts a handler in front of a control's own window procedure. Unlike
// SetWindowSubclass it keeps no window property: a message reaches the
// handler without a property lookup, which costs a round trip to the
// window server on some systems, and a tree takes a message per row made.
//
// The control's GWLP_USERDATA holds the hook; the controls hooked here
// (tree views, edit, combo and list boxes) leave it to their owner.
#include <windows.h>

#include <functional>

namespace zelkora::kit {

class ControlHook {
 public:
  // Sets `handled` when the control's own procedure must not see the message.
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)>;

  ControlHook() = default;
  ~ControlHook() { Detach(); }
  ControlHook(const ControlHook&) = delete;
  ControlHook& operator=(const ControlHook&) = delete;

  // Does nothing when `control` is null or already hooked by another. The
  // hook ends by itself with the control's window.
  void Attach(HWND control, Handler handler);
  // Gives the control its own procedure back; a later hook by someone else
  // keeps working, with this handler taken out of its way.
  void Detach();
  // The control's own procedure, for a handler that adds to what it does.
  LRESULT CallControl(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  static LRESULT CALLBACK Procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

  HWND control_ = nullptr;
  WNDPROC original_ = nullptr;
  Handler handler_;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
