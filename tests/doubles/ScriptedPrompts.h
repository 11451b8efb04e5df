#pragma once
// Prompts that record every text and answer from a script (Yes by default).
#include <string>
#include <vector>

#include "base/Prompts.h"

namespace zelkora::testing {

class ScriptedPrompts : public IPrompts {
 public:
  ModalResult ShowMessage(std::u16string_view text, MessageKind) override {
    shown.emplace_back(text);
    return ModalResult::OK;
  }
  ModalResult AskYesNo(std::u16string_view text) override {
    shown.emplace_back(text);
    return answer;
  }
  ModalResult AskYesNoCancel(std::u16string_view text) override {
    shown.emplace_back(text);
    return answer;
  }

  std::vector<std::u16string> shown;
  ModalResult answer = ModalResult::Yes;
};

}  // namespace zelkora::testing
