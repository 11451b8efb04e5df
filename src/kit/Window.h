#pragma once
// Base of our own windows, top-level or child: one window procedure that
// only dispatches to the object stored with the HWND.
#include <windows.h>

#include <exception>

namespace zelkora::kit {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }
  // Negative sizes count as 0; does nothing before the window exists.
  void Move(int x, int y, int width, int height) const;

 protected:
  // Each registers the class on first use and creates the window; both throw
  // on failure, also what the window's WM_CREATE handler threw. Any other
  // exception that reaches the window procedure is reported there
  // (ReportUnexpectedError) and the message counts as handled.
  void CreateTopLevel(const wchar_t* className, const wchar_t* caption, DWORD style, int width, int height);
  void CreateChild(const wchar_t* className, HWND parent, int id, DWORD style, HCURSOR cursor = nullptr);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  // Thrown while handling WM_CREATE, thrown again by the Create call.
  std::exception_ptr createError_;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
