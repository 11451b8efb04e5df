#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "ui/Window.h"

namespace zelkora::ui {

class TfrmMain : public Window {
 public:
  TfrmMain();

  // "Zelkora" extended by the version: "Zelkora 1.0 build 12 x64".
  static std::wstring MainCaption();

  // Gives the window's keyboard shortcuts a look at a queued message.
  bool TranslateShortcut(MSG& message) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnDestroy();
  void OnCommand(int commandId);

  struct AcceleratorDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
  };
  std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter> accelerators_;
};

}  // namespace zelkora::ui
