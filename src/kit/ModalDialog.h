#pragma once
// Base of the program's modal dialogs, built in code from pixel layouts
// designed at 96 DPI. The system's dialog manager supplies the modal loop and
// the keyboard rules (Tab, Enter on the focused button, Escape as IDCANCEL).
#include <windows.h>

#include <algorithm>
#include <string>

#include "kit/GdiObjects.h"

namespace zelkora::kit {

class ModalDialog {
 public:
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Shows the dialog centred on `owner` (the screen when none) and returns
  // the result passed to EndModal; -1 when the dialog could not be made.
  INT_PTR ShowModal(HWND owner);

 protected:
  // A framed dialog has a title bar with a close box; an unframed one is a
  // bare popup that draws all of itself.
  ModalDialog(std::wstring title, int designClientWidth, int designClientHeight, bool framed = true);
  virtual ~ModalDialog() = default;

  // Creates the controls; returns the control that gets the focus first.
  virtual HWND OnInit() = 0;
  // A WM_COMMAND from a control or the dialog manager; true when handled.
  virtual bool OnCommand(int id, int notification, HWND control) = 0;
  // The title bar's close box.
  virtual void OnCloseBox() { EndModal(IDCANCEL); }
  // Other messages; return true (and set `result`) when handled.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  // The dialog grew `extra` pixels wider than designed for its texts: the
  // parts laid out to its full width can follow.
  virtual void OnGrown(int /*extra*/) {}
  // A control's place in the client area.
  RECT PlaceOf(HWND control) const;
  // Moves a control right by `dx` pixels and makes it `dw` pixels wider.
  void ShiftControl(HWND control, int dx, int dw) const;

  // The one line of red text that says why OK is disabled.
  HWND AddErrorLine(int x, int y, int width, int height, int id);
  // Sizes are design pixels. Labels, check boxes, radio buttons and frames
  // get at least the room their text needs, and the dialog grows to hold
  // them: the design sizes are the minimum. Null when the control cannot be
  // made (so for AddErrorLine too).
  HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int x, int y, int width,
                  int height, int id, DWORD exStyle = 0);
  // The client area will be at least this wide (pixels) once OnInit returns.
  void RequireClientWidth(int pixels) { neededClientWidth_ = std::max(neededClientWidth_, pixels); }
  void EndModal(INT_PTR result) { EndDialog(hwnd_, result); }
  HWND hwnd() const { return hwnd_; }
  HFONT font() const { return font_.get(); }
  int Scale(int designPixels) const;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void InitWindow();
  // The room a label, check box, radio button or frame needs for its text;
  // zero for other controls.
  SIZE NeededSize(const wchar_t* className, const std::wstring& text, DWORD style) const;
  void WidenFramesToTheirControls();
  void GrowToFitControls();

  std::wstring title_;
  bool framed_;
  int designClientWidth_;
  int designClientHeight_;
  HWND owner_ = nullptr;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  UniqueFont font_;
  HWND errorLine_ = nullptr;
  int neededClientWidth_ = 0;
};

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
