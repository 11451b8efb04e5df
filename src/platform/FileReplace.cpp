#include "platform/FileReplace.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/AnsiText.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

[[noreturn]] void Fail(std::wstring_view path, DWORD error) {
  throw std::runtime_error("Can not write the file '" + ToUtf8(path) + "': " + SystemErrorText(error));
}

// The folder part of `path`, for the temporary file beside it.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || path[slash - 1] == L':') return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

void WriteAll(const FileHandle& file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr)) throw GetLastError();
    if (written == 0) throw static_cast<DWORD>(ERROR_WRITE_FAULT);
    bytes = bytes.subspan(written);
  }
  if (!FlushFileBuffers(file.Get())) throw GetLastError();
}

// Writes a temporary file beside `target` and moves it there; false when the
// move may not replace a file and one is there.
bool PutWholeFile(const std::wstring& target, std::span<const std::uint8_t> bytes, bool replace) {
  wchar_t temporary[MAX_PATH + 1] = {};
  if (GetTempFileNameW(FolderOf(target).c_str(), L"zel", 0, temporary) == 0) Fail(target, GetLastError());
  try {
    FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw GetLastError();
    WriteAll(file, bytes);
    file.Close();
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temporary, target.c_str(), flags)) {
      const DWORD error = GetLastError();
      if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        DeleteFileW(temporary);
        return false;
      }
      throw error;
    }
  } catch (DWORD error) {
    DeleteFileW(temporary);
    Fail(target, error);
  }
  return true;
}

}  // namespace

void WriteWholeFile(std::u16string_view path, std::span<const std::uint8_t> bytes) {
  PutWholeFile(ToWide(path), bytes, true);
}

bool CreateWholeFile(std::u16string_view path, std::span<const std::uint8_t> bytes) {
  return PutWholeFile(ToWide(path), bytes, false);
}

}  // namespace zelkora::platform
