#pragma once
// The prompts seam answered by the program's message boxes.
#include <windows.h>

#include "base/Prompts.h"

namespace zelkora::ui {

class WinPrompts final : public IPrompts {
 public:
  explicit WinPrompts(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }

  ModalResult ShowMessage(std::u16string_view text, MessageKind kind) override;
  ModalResult AskYesNo(std::u16string_view text) override;
  ModalResult AskYesNoCancel(std::u16string_view text) override;

 private:
  HWND owner_;
};

}  // namespace zelkora::ui
