#pragma once
// The help window of the command-line mode: the syntax of each operation
// over a patterned background, a link to the web page about it, and OK.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/ModalDialog.h"
#include "kit/GdiObjects.h"

namespace zelkora::ui {

class TfrmCmdHelp final : public ModalDialog {
 public:
  // Shows the window modally until OK or the system's close command; -1 when
  // it could not be shown.
  static INT_PTR createAndShowModal();

  // Where each label stands (client pixels at `dpi`) given the width of its
  // text in its font, in the order of the window's labels, and the client
  // width that holds them all. Design places are the minimum: an argument
  // follows its syntax line, the explanations stand right of the widest
  // switch.
  struct Layout {
    std::vector<RECT> boxes;
    int clientWidth = 0;
  };
  static Layout LayOut(const std::vector<int>& textWidths, UINT dpi);

 private:
  TfrmCmdHelp();

  HWND OnInit() override;
  bool OnCommand(int id, int notification, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  void Paint(HDC dc, const RECT& client) const;
  HFONT FontOf(int labelKind) const;
  RECT LinkRect() const;
  bool OnSetCursor() const;
  void OnLeftButtonUp(POINT at) const;

  std::vector<std::wstring> texts_;
  std::vector<RECT> boxes_;
  UniqueFont boldFont_;
  UniqueFont linkFont_;
  UniqueFont headerFont_;
};

}  // namespace zelkora::ui
