#pragma once
// A horizontal bar that the user drags up or down to share height between
// the panels above it and the one below.
#include <functional>

#include "kit/Window.h"

namespace zelkora::ui {

class RowSplitter final : public Window {
 public:
  // `moved` receives the bar's wanted top edge in parent coordinates.
  void Create(HWND parent, int id, std::function<void(int top)> moved);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void(int)> moved_;
  int grabOffset_ = 0;
};

}  // namespace zelkora::ui
