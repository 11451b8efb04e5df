#pragma once
// A toolbar of labelled drop-down lists for the rebar's second row: the
// interface choices and the user selector.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/GdiObjects.h"
#include "kit/Window.h"

namespace zelkora::ui {

class ToolRow final : public Window {
 public:
  struct List {
    int id;                            // the combo box's id; its changes reach the owner as WM_COMMAND
    std::wstring label;                // shown before the list, may hold an accelerator
    int designWidth;                   // of the list, at 96 DPI
    std::vector<std::wstring> entries;
    int selected;                      // -1 for none
    bool enabled;
  };

  void Create(HWND parent, HWND owner, std::vector<List> lists);
  // New label texts, in the order of the lists; the lists move to follow.
  void SetLabels(const std::vector<std::wstring>& labels);
  SIZE IdealSize() const { return ideal_; }
  HWND ListWindow(int id) const { return GetDlgItem(hwnd(), id); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Placed {
    HWND label;
    HWND combo;
    int designWidth;
    std::wstring text;
  };
  void LayOut();

  HWND owner_ = nullptr;
  std::vector<Placed> placed_;
  UniqueFont font_;
  SIZE ideal_{0, 0};
};

}  // namespace zelkora::ui
