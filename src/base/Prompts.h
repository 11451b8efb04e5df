#pragma once
// Every question and error report of the program goes through this seam:
// the message boxes on Windows, scripted answers in tests.
#include <string_view>

namespace zelkora {

// Modal results as the message boxes return them.
enum class ModalResult : int { OK = 1, Cancel = 2, Yes = 6, No = 7 };

enum class MessageKind : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

class IPrompts {
 public:
  virtual ~IPrompts() = default;
  // The texts arrive translated, placeholders filled in.
  virtual ModalResult ShowMessage(std::u16string_view text, MessageKind kind) = 0;  // one "OK" button
  virtual ModalResult AskYesNo(std::u16string_view text) = 0;                       // "Confirm"
  virtual ModalResult AskYesNoCancel(std::u16string_view text) = 0;                 // "Warning"
};

}  // namespace zelkora
