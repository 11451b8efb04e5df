#pragma once
// The help window of the command-line mode: the syntax of each operation
// over a patterned background, a link to the web page about it, and OK.
#include <string>
#include <vector>

#include "ui/GdiHandles.h"
#include "ui/Window.h"

namespace zelkora::ui {

class TfrmCmdHelp : public Window {
 public:
  // Shows the window modally until OK or the system's close command.
  static int createAndShowModal();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TfrmCmdHelp();

  void Layout(UINT dpi, const RECT* suggested);
  int Scale(int pixels) const;
  RECT LinkRect() const;
  void OnPaint();
  void OnCommand(WORD id);
  bool OnSetCursor();
  void OnLeftButtonUp(POINT at);
  void OpenLink();

  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::vector<std::wstring> texts_;
  HWND okButton_ = nullptr;
  FontHandle textFont_;
  FontHandle boldFont_;
  FontHandle linkFont_;
  FontHandle headerFont_;
};

}  // namespace zelkora::ui
