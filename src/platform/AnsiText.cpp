#include "platform/AnsiText.h"

#include <windows.h>

#include <string>

#include "platform/WideText.h"

namespace zelkora::platform {

std::optional<std::string> ToAnsiExactly(std::u16string_view text) {
  if (text.empty()) return std::string();
  const std::wstring wide = ToWide(text);
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), size, nullptr, nullptr) != size) {
    return std::nullopt;
  }
  // The way back tells substitutes and best fits from exact characters,
  // also where the code page is UTF-8 and has no "default used" report.
  const int backSize = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (backSize != length) return std::nullopt;
  std::wstring back(static_cast<std::size_t>(backSize), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, back.data(), backSize) != backSize || back != wide) {
    return std::nullopt;
  }
  return ansi;
}

std::u16string FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), size) != size) return {};
  return ToUtf16(wide);
}

std::string SystemErrorText(unsigned long error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring reason = length != 0 ? std::wstring(message, length) : L"error " + std::to_wstring(error);
  if (message != nullptr) LocalFree(message);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) reason.pop_back();
  return ToUtf8(reason);
}

}  // namespace zelkora::platform
