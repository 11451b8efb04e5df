#include "platform/HistoryFolderWin.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "platform/AnsiText.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/ProgramFile.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

[[noreturn]] void Fail(std::string_view what, std::wstring_view path, DWORD error) {
  throw std::runtime_error(std::string(what) + " '" + ToUtf8(path) + "': " + SystemErrorText(error));
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates the folder and its missing parents.
void CreateFolders(const std::wstring& path) {
  if (IsFolder(path)) return;
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 0 && path[slash - 1] != L':') CreateFolders(path.substr(0, slash));
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    Fail("Can not create the folder", path, GetLastError());
  }
}

}  // namespace

std::optional<std::u16string> HistoryFolderPath(OptionsMode mode) {
  switch (mode) {
    case OptionsMode::ReadOnlyMedia:
      return std::nullopt;
    case OptionsMode::Portable: {
      const std::wstring program = ProgramFilePath();
      const std::size_t slash = program.find_last_of(L'\\');
      if (slash == std::wstring::npos) throw std::runtime_error("Can not find the folder of the program");
      return ToUtf16(program.substr(0, slash + 1) + L"History");
    }
    case OptionsMode::Registry:
      break;
  }
  PWSTR local = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local);
  if (FAILED(result)) {
    CoTaskMemFree(local);
    throw std::runtime_error("Can not find the local application data folder");
  }
  std::u16string path = AsUtf16(local);
  CoTaskMemFree(local);
  return path + u"\\Zelkora\\History";
}

UtcTime UtcNow() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

std::u16string HistoryFolderWin::FilePath(std::u16string_view name) const { return path_ + u"\\" + std::u16string(name); }

std::vector<std::u16string> HistoryFolderWin::FileNames() {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found{};
  const std::wstring mask = ToWide(path_) + L"\\*";
  FindHandle find(FindFirstFileW(mask.c_str(), &found));
  if (!find.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return names;
    Fail("Can not list the folder", ToWide(path_), error);
  }
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(AsUtf16(found.cFileName));
  } while (FindNextFileW(find.Get(), &found));
  if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) Fail("Can not list the folder", ToWide(path_), error);
  return names;
}

bool HistoryFolderWin::Create(std::u16string_view name, std::span<const std::uint8_t> bytes) {
  CreateFolders(ToWide(path_));
  return CreateWholeFile(FilePath(name), bytes);
}

void HistoryFolderWin::Remove(std::u16string_view name) {
  const std::wstring path = ToWide(FilePath(name));
  if (!DeleteFileW(path.c_str())) Fail("Can not delete the file", path, GetLastError());
}

std::vector<std::uint8_t> HistoryFolderWin::Read(std::u16string_view name) const { return ReadWholeFile(FilePath(name)); }

}  // namespace zelkora::platform
