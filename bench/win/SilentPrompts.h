#pragma once
// Prompts that answer without a window: measurements must not wait for anyone.
#include "base/Prompts.h"

namespace zelkora::bench {

class SilentPrompts : public IPrompts {
 public:
  ModalResult ShowMessage(std::u16string_view, MessageKind) override { return ModalResult::OK; }
  ModalResult AskYesNo(std::u16string_view) override { return ModalResult::No; }
  ModalResult AskYesNoCancel(std::u16string_view) override { return ModalResult::Cancel; }
};

}  // namespace zelkora::bench
