#include "platform/FileRead.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/AnsiText.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

[[noreturn]] void Fail(std::wstring_view path, DWORD error) {
  throw std::runtime_error("Can not read the file '" + ToUtf8(path) + "': error " + std::to_string(error));
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(std::u16string_view path) {
  const std::wstring wide = ToWide(path);
  FileHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) Fail(wide, GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) Fail(wide, GetLastError());
  // A script of the environment keys is small; a huge file is not one.
  constexpr LONGLONG kLargest = 64LL << 20;
  if (size.QuadPart > kLargest) throw std::runtime_error("The file '" + ToUtf8(wide) + "' is too large for a registry script");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      Fail(wide, GetLastError());
    }
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace zelkora::platform
