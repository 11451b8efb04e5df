#pragma once
// A box in which lines of text scroll upward in a loop: each line enters at
// the bottom, leaves at the top, and the first follows the last again.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Window.h"

namespace zelkora::ui {

class CreditsBox final : public Window {
 public:
  // A borderless child of `parent` at `box` (client pixels), drawn in
  // `background` with black text in `font` (not owned).
  void Create(HWND parent, const RECT& box, COLORREF background, HFONT font, std::vector<std::wstring> lines);
  // Starts or stops the scrolling.
  void Animate(bool on);
  // How far the lines have moved up, in pixels.
  int Offset() const { return offset_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Step();
  void Paint(HDC dc, const RECT& client) const;
  int LineHeight() const;

  std::vector<std::wstring> lines_;
  COLORREF background_ = RGB(255, 255, 255);
  HFONT font_ = nullptr;
  int steps_ = 0;
  int offset_ = 0;
};

}  // namespace zelkora::ui
