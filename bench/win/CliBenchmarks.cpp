// The command-line mode as whole processes: zelkora.exe -A on a user
// variable, and Wine's or Windows' own reg.exe writing the same value.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "win/Benchmarks.h"
#include "win/Processes.h"

namespace zelkora::bench {

namespace {

constexpr wchar_t kCliVariable[] = L"ZelkoraBench_CliAppend";
constexpr wchar_t kRegVariable[] = L"ZelkoraBench_RegAdd";
constexpr wchar_t kStartValue[] = L"C:\\Bench\\One;C:\\Bench\\Two";
constexpr wchar_t kAppended[] = L"C:\\Tools";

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
