#include "platform/FileSystemWin.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "model/PathRules.h"
#include "platform/UniqueHandle.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

constexpr DWORD kShortPathFirstTry = MAX_PATH;

// Win32 takes terminated strings: a path with a NUL inside would be probed
// as its first part, so it names nothing at all.
std::optional<std::wstring> TerminatedPath(std::u16string_view path) {
  if (path.find(u'\0') != std::u16string_view::npos) return std::nullopt;
  return ToWide(path);
}

std::optional<std::u16string> FindFirstName(std::u16string_view pattern) {
  const auto wide = TerminatedPath(pattern);
  if (!wide) return std::nullopt;
  WIN32_FIND_DATAW found{};
  const FindHandle search(FindFirstFileW(wide->c_str(), &found));
  if (!search.Valid()) return std::nullopt;
  return ToUtf16(found.cFileName);
}

// Per thread: a search of the Which page probes beside validation.
std::vector<DWORD>& ErrorModeStack() {
  thread_local std::vector<DWORD> stack;
  return stack;
}

}  // namespace

bool WinFileSystem::DirectoryExists(std::u16string_view path) {
  const auto wide = TerminatedPath(path);
  if (!wide) return false;
  const ErrorModeGuard guard(*this);
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WinFileSystem::PathExists(std::u16string_view path) {
  const auto wide = TerminatedPath(path);
  if (!wide) return false;
  const ErrorModeGuard guard(*this);
  WIN32_FIND_DATAW found{};
  const FindHandle search(
      FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  return search.Valid();
}

std::u16string WinFileSystem::GetShortPath(std::u16string_view path) {
  const auto wide = TerminatedPath(path);
  if (!wide) return std::u16string(path);
  std::wstring buffer(kShortPathFirstTry, L'\0');
  DWORD length = GetShortPathNameW(wide->c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length >= buffer.size()) {
    // Too small: `length` is the size needed, terminator included.
    buffer.assign(length, L'\0');
    length = GetShortPathNameW(wide->c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // Renamed between the two calls: no answer to trust.
    if (length >= buffer.size()) length = 0;
  }
  if (length == 0) return std::u16string(path);
  buffer.resize(length);
  return ToUtf16(buffer);
}

std::u16string WinFileSystem::GetLongPath(std::u16string_view path) {
  const ErrorModeGuard guard(*this);
  return ResolveLongPath(path, FindFirstName);
}

std::vector<DirectoryEntry> WinFileSystem::FindEntries(std::u16string_view mask) {
  std::vector<DirectoryEntry> entries;
  const auto wide = TerminatedPath(mask);
  if (!wide) return entries;
  const ErrorModeGuard guard(*this);
  WIN32_FIND_DATAW found{};
  const FindHandle search(
      FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search.Valid()) return entries;
  do {
    entries.push_back({ToUtf16(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0});
  } while (FindNextFileW(search.Get(), &found));
  return entries;
}

bool WinFileSystem::OnLocalFixedDrive(std::u16string_view path) {
  const bool driveLetter = path.size() >= 2 && path[1] == u':' &&
                           ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
  if (!driveLetter) return false;
  const wchar_t root[] = {static_cast<wchar_t>(path[0]), L':', L'\\', L'\0'};
  // A letter mapped with subst reports the type of the drive beneath it.
  return GetDriveTypeW(root) == DRIVE_FIXED;
}

void WinFileSystem::EnterErrorMode() {
  auto& stack = ErrorModeStack();
  // Room first, so the mode is never switched without its way back.
  stack.reserve(stack.size() + 1);
  DWORD previous = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
  stack.push_back(previous);
}

void WinFileSystem::LeaveErrorMode() {
  auto& stack = ErrorModeStack();
  if (stack.empty()) return;
  SetThreadErrorMode(stack.back(), nullptr);
  stack.pop_back();
}

WinFileSystem& SharedFileSystem() {
  static WinFileSystem fileSystem;
  return fileSystem;
}

bool PathExists(std::u16string_view path) { return SharedFileSystem().PathExists(path); }
std::u16string GetShortPath(std::u16string_view path) { return SharedFileSystem().GetShortPath(path); }
std::u16string GetLongPath(std::u16string_view path) { return SharedFileSystem().GetLongPath(path); }
void EnterErrorMode() { SharedFileSystem().EnterErrorMode(); }
void LeaveErrorMode() { SharedFileSystem().LeaveErrorMode(); }

}  // namespace zelkora::platform
