#pragma once
// A vertical bar that the user drags to share width between two panels.
#include <functional>

#include "kit/Window.h"

namespace zelkora::ui {

class Splitter final : public Window {
 public:
  // `moved` receives the splitter's wanted left edge in parent coordinates.
  void Create(HWND parent, int id, std::function<void(int left)> moved);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void(int)> moved_;
  int grabOffset_ = 0;
};

}  // namespace zelkora::ui
