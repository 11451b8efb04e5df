#include "platform/ConsoleOutput.h"

#include <string>

#include "base/Utf8.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

ConsoleOutput::ConsoleOutput() {
  // A redirection reaches a window program through inherited handles.
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  errors_ = GetStdHandle(STD_ERROR_HANDLE);
  if (Usable(output_) && Usable(errors_)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  console_ = FileHandle(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  if (!console_.Valid()) return;
  if (!Usable(output_)) output_ = console_.Get();
  if (!Usable(errors_)) errors_ = console_.Get();
}

void ConsoleOutput::Line(std::u16string_view text, bool error) {
  Write(error ? errors_ : output_, std::u16string(text) + u"\r\n");
}

void ConsoleOutput::Write(HANDLE target, std::u16string_view text) {
  if (!Usable(target)) return;
  DWORD mode = 0;
  if (GetFileType(target) == FILE_TYPE_CHAR && GetConsoleMode(target, &mode)) {
    const std::wstring wide = ToWide(text);
    DWORD written = 0;
    WriteConsoleW(target, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const std::string utf8 = EncodeUtf8(text);
  DWORD written = 0;
  WriteFile(target, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace zelkora::platform
