#pragma once
// A bar that the user drags to share room between panels: a vertical one
// shares width between the panels left and right of it, a horizontal one
// height between those above and below.
#include <functional>

#include "kit/Window.h"

namespace zelkora::kit {

class Splitter final : public Window {
 public:
  enum class Axis : unsigned char { Vertical, Horizontal };
  explicit Splitter(Axis axis = Axis::Vertical) : axis_(axis) {}

  // `moved` receives the bar's wanted left edge (vertical) or top edge
  // (horizontal) in parent coordinates. Throws as Window's CreateChild.
  void Create(HWND parent, int id, std::function<void(int edge)> moved);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Along the axis the bar moves on.
  int Along(LPARAM point) const;

  Axis axis_;
  std::function<void(int)> moved_;
  int grabOffset_ = 0;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
