#include "kit/UnexpectedError.h"

#include <windows.h>

#include <string>
#include <utility>

namespace zelkora::kit {
namespace {

UnexpectedErrorHandler& Handler() {
  static UnexpectedErrorHandler handler;
  return handler;
}

void ShowPlainMessageBox(const std::exception_ptr& error) {
  std::string text = "Unexpected error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    text = caught.what();
  } catch (...) {
    // Not ours to describe: the plain text stays.
  }
  MessageBoxA(nullptr, text.c_str(), "Zelkora", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void SetUnexpectedErrorHandler(UnexpectedErrorHandler handler) { Handler() = std::move(handler); }

void ReportUnexpectedError(const std::exception_ptr& error) noexcept {
  static bool showing = false;
  if (showing) return;
  showing = true;
  try {
    if (Handler()) {
      Handler()(error);
    } else {
      ShowPlainMessageBox(error);
    }
  } catch (...) {
    // Showing the error failed as well; nothing is left to tell it with.
  }
  showing = false;
}

}  // namespace zelkora::kit
