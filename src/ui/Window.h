#pragma once
// Base of our top-level windows: one window procedure that only dispatches to
// the object stored with the HWND.
#include <windows.h>

namespace zelkora::ui {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }

  // Shows the window, disables its owner and runs a message loop of its own
  // until EndModal is called or the window is destroyed. Returns the result
  // given to EndModal, 0 when there was none.
  int ShowModal();


 protected:
  // Registers the class on first use and creates the window; throws on failure.
  void CreateTopLevel(const wchar_t* className, const wchar_t* caption, DWORD style, int width, int height);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Ends the loop of ShowModal, which hides the window and answers `result`.
  void EndModal(int result);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  bool inModalLoop_ = false;
  int modalResult_ = 0;
};

}  // namespace zelkora::ui
