#pragma once
// Starting whole programs for the measurements.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace zelkora::bench {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

std::wstring Quoted(const std::wstring& text);
// A file in the folder of zelkora-bench.exe.
std::wstring BesideThisProgram(const wchar_t* file);
// A file in the system folder.
std::wstring SystemProgram(const wchar_t* file);

struct StartedProcess {
  UniqueHandle process;
  UniqueHandle thread;
  DWORD id = 0;
};
// Starts the command line; throws when it cannot.
StartedProcess StartProcess(std::wstring commandLine, DWORD flags = 0);
// Starts the command line, waits for its end and wants exit code 0.
void RunProcess(std::wstring commandLine);

}  // namespace zelkora::bench
