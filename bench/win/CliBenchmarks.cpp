// The command-line mode as whole processes: zelkora.exe -A on a user
// variable, and Wine's or Windows' own reg.exe writing the same value.
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "win/Benchmarks.h"

namespace zelkora::bench {

namespace {

constexpr wchar_t kCliVariable[] = L"ZelkoraBench_CliAppend";
constexpr wchar_t kRegVariable[] = L"ZelkoraBench_RegAdd";
constexpr wchar_t kStartValue[] = L"C:\\Bench\\One;C:\\Bench\\Two";
constexpr wchar_t kAppended[] = L"C:\\Tools";

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring BesideThisProgram(const wchar_t* file) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  if (length == 0) throw std::runtime_error("GetModuleFileNameW failed");
  path.resize(length);
  return path.substr(0, path.find_last_of(L'\\') + 1) + file;
}

std::wstring SystemProgram(const wchar_t* file) {
  std::wstring folder(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length == 0 || length >= folder.size()) throw std::runtime_error("GetSystemDirectoryW failed");
  folder.resize(length);
  return folder + L"\\" + file;
}

// Starts the command line, waits for its end and wants exit code 0.
void RunProcess(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started)) {
    throw std::runtime_error("CreateProcessW failed");
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD exitCode = 1;
  if (!GetExitCodeProcess(process.get(), &exitCode) || exitCode != 0)
    throw std::runtime_error("the process failed");
}

void WriteUserVariable(const wchar_t* name, const wchar_t* value) {
  platform::WinRegistry registry;
  const auto key = registry.Open(RegRoot::CurrentUser, u"Environment", RegAccess::Full);
  if (!key) throw std::runtime_error("cannot open the user environment");
  key->WriteText(platform::AsUtf16(name), platform::AsUtf16(value), RegType::String);
}

void DeleteUserVariable(const wchar_t* name) {
  platform::WinRegistry registry;
  if (const auto key = registry.Open(RegRoot::CurrentUser, u"Environment", RegAccess::Full))
    key->DeleteValue(platform::AsUtf16(name));
}

}  // namespace

void AddCliBenchmarks(Harness& harness) {
  const std::wstring zelkora = Quoted(BesideThisProgram(L"zelkora.exe"));
  const std::wstring reg = Quoted(SystemProgram(L"reg.exe"));
  // Each run starts from the same stored text and leaves nothing behind, so
  // both write the same value and both timings carry the same small extras.
  harness.AddTimed("cli_append", [zelkora] {
    WriteUserVariable(kCliVariable, kStartValue);
    RunProcess(zelkora + L" -A " + kCliVariable + L" " + kAppended);
    DeleteUserVariable(kCliVariable);
  });
  harness.AddTimed("reg_add", [reg] {
    WriteUserVariable(kRegVariable, kStartValue);
    RunProcess(reg + L" add HKCU\\Environment /v " + kRegVariable + L" /t REG_SZ /d " +
               Quoted(std::wstring(kStartValue) + L";" + kAppended) + L" /f");
    DeleteUserVariable(kRegVariable);
  });
}

}  // namespace zelkora::bench
