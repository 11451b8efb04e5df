/*
 * Builds the paths of programs that sit beside this executable or in the system folder, and quotes
 * them. It starts processes, or runs one to completion. Failed system calls and non-zero exit
 * codes raise std::runtime_error.
 */
#include "win/Processes.h"

#include <stdexcept>

namespace zelkora::bench {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring BesideThisProgram(const wchar_t* file) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  // GetModuleFileNameW returns the buffer size when it truncates, so the buffer doubles until the
  // path fits: 260, 520, 1,040, and so on.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  if (length == 0) throw std::runtime_error("GetModuleFileNameW failed");
  path.resize(length);
  // Keeps everything up to and including the last backslash, then appends the file name.
  return path.substr(0, path.find_last_of(L'\\') + 1) + file;
}

std::wstring SystemProgram(const wchar_t* file) {
  std::wstring folder(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  // A return of at least the buffer size is the size needed, not a written path, so it is treated
  // as failure.
  if (length == 0 || length >= folder.size()) throw std::runtime_error("GetSystemDirectoryW failed");
  folder.resize(length);
  return folder + L"\\" + file;
}

StartedProcess StartProcess(std::wstring commandLine, DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into its command line, which is why it gets the by-value string's
  // mutable data().
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                      &started)) {
    throw std::runtime_error("CreateProcessW failed");
  }
  return {UniqueHandle(started.hProcess), UniqueHandle(started.hThread), started.dwProcessId};
}

void RunProcess(std::wstring commandLine) {
  const StartedProcess started = StartProcess(std::move(commandLine), CREATE_NO_WINDOW);
  // Waits with no time limit. A failed exit-code query or a non-zero exit code throws.
  WaitForSingleObject(started.process.get(), INFINITE);
  DWORD exitCode = 1;
  if (!GetExitCodeProcess(started.process.get(), &exitCode) || exitCode != 0)
    throw std::runtime_error("the process failed");
}

}  // namespace zelkora::bench
