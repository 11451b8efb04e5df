#pragma once
// Base of our own child controls (panels, splitter): the window procedure
// only dispatches to the object stored with the HWND.
#include <windows.h>

namespace zelkora::ui {

class ChildWindow {
 public:
  ChildWindow() = default;
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;
  virtual ~ChildWindow();

  HWND hwnd() const { return hwnd_; }
  void Move(int x, int y, int width, int height) const;

 protected:
  // Registers the class on first use and creates the control; throws on failure.
  void CreateChild(const wchar_t* className, HWND parent, int id, DWORD style, HCURSOR cursor = nullptr);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

}  // namespace zelkora::ui
