#pragma once
// Texts on their way into and out of windows.
#include <windows.h>

#include <string>

#include "i18n/Translate.h"
#include "platform/WideText.h"

namespace zelkora::kit {

// The translation of an English text, ready for a window.
inline std::wstring Text(const char16_t* english) { return platform::ToWide(_(english)); }

// What a window or control shows now; empty for a window that is gone.
inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace zelkora::kit

// The windows of the program take the kit as their own.
namespace zelkora::ui {
using namespace kit;
}  // namespace zelkora::ui
