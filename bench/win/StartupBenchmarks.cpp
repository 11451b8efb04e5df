// zelkora.exe from its start to the first moment its message loop waits for
// input, over a synthetic environment in the real environment keys, next to
// the system's notepad started the same way and to reading the same keys in
// a bare loop.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "win/Benchmarks.h"
#include "win/Processes.h"

namespace zelkora::bench {
namespace {

constexpr int kVariables = 300;
constexpr int kElementsPerVariable = 10;
constexpr std::u16string_view kSystemKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr std::u16string_view kUserKey = u"Environment";
constexpr char16_t kPrefix[] = u"ZelkoraBench_Var";
constexpr int kStartTurns = 7;

std::u16string Number(int n) { return platform::ToUtf16(std::to_wstring(n)); }

// Variables added to both scopes (half each), folders for half their
// elements; all taken away again at the end.
class SyntheticEnvironment {
 public:
  SyntheticEnvironment() {
    folderRoot_ = u"C:\\zelkora-startup-" + Number(static_cast<int>(GetCurrentProcessId()));
    CreateDirectoryW(platform::AsWide(folderRoot_.c_str()), nullptr);
    for (int v = 0; v < kVariables; ++v) {
      std::u16string value;
      for (int e = 0; e < kElementsPerVariable; ++e) {
        const std::u16string element = folderRoot_ + u"\\v" + Number(v) + u"e" + Number(e);
        if (e % 2 == 0 && CreateDirectoryW(platform::AsWide(element.c_str()), nullptr)) folders_.push_back(element);
        if (e > 0) value += u';';
        value += element;
      }
      auto key = registry_.Open(RootOf(v), KeyOf(v), RegAccess::Full);
      if (!key) throw std::runtime_error("cannot open an environment key");
      key->WriteText(kPrefix + Number(v), value, RegType::ExpandString);
    }
  }
  ~SyntheticEnvironment() {
    for (int v = 0; v < kVariables; ++v) {
      if (auto key = registry_.Open(RootOf(v), KeyOf(v), RegAccess::Full)) {
        try {
          key->DeleteValue(kPrefix + Number(v));
        } catch (const RegistryError&) {
          // A scratch value; nothing more to do at exit.
        }
      }
    }
    for (const std::u16string& folder : folders_) RemoveDirectoryW(platform::AsWide(folder.c_str()));
    RemoveDirectoryW(platform::AsWide(folderRoot_.c_str()));
  }
  SyntheticEnvironment(const SyntheticEnvironment&) = delete;
  SyntheticEnvironment& operator=(const SyntheticEnvironment&) = delete;

  static RegRoot RootOf(int v) { return v % 2 == 0 ? RegRoot::LocalMachine : RegRoot::CurrentUser; }
  static std::u16string_view KeyOf(int v) { return v % 2 == 0 ? kSystemKey : kUserKey; }

 private:
  platform::WinRegistry registry_;
  std::u16string folderRoot_;
  std::vector<std::u16string> folders_;
};

SyntheticEnvironment& Environment() {
  static SyntheticEnvironment environment;
  return environment;
}

BOOL CALLBACK CloseWindowsOf(HWND window, LPARAM processId) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(processId)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// From the start of `commandLine` to its first wait for input, in
// nanoseconds; the program is closed again afterwards.
double TimeToIdle(const std::wstring& commandLine) {
  const auto start = std::chrono::steady_clock::now();
  const StartedProcess started = StartProcess(commandLine);
  if (WaitForInputIdle(started.process.get(), 60000) != 0) throw std::runtime_error("a program never went idle");
  const auto idle = std::chrono::steady_clock::now();
  EnumWindows(CloseWindowsOf, static_cast<LPARAM>(started.id));
  if (WaitForSingleObject(started.process.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(started.process.get(), 1);
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(idle - start).count());
}

struct StartTimes {
  std::vector<double> zelkora;
  std::vector<double> notepad;
};

// zelkora.exe and the system's notepad by turns, so that the machine's
// load falls on both alike; measured once for both lines.
const StartTimes& AlternatingStarts() {
  static const StartTimes times = [] {
    Environment();
    StartTimes measured;
    for (int turn = 0; turn < kStartTurns; ++turn) {
      measured.zelkora.push_back(TimeToIdle(Quoted(BesideThisProgram(L"zelkora.exe"))));
      measured.notepad.push_back(TimeToIdle(Quoted(SystemProgram(L"notepad.exe"))));
    }
    return measured;
  }();
  return times;
}

double Median(std::vector<double> samples) {
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

void EnumerateBothScopes() {
  Environment();
  platform::WinRegistry registry;
  for (auto [root, path] : {std::pair{RegRoot::LocalMachine, kSystemKey}, std::pair{RegRoot::CurrentUser, kUserKey}}) {
    auto key = registry.Open(root, path, RegAccess::Read);
    if (!key) throw std::runtime_error("cannot read an environment key");
    for (const std::u16string& name : key->ValueNames()) {
      if (key->ValueType(name)) (void)key->ReadText(name);
    }
  }
}

}  // namespace

void AddStartupBenchmarks(Harness& harness) {
  harness.AddFigure("startup_to_idle", [] { return Median(AlternatingStarts().zelkora); });
  harness.AddFigure("notepad_to_idle", [] { return Median(AlternatingStarts().notepad); });
  harness.AddTimed("startup_raw_enum", EnumerateBothScopes);
}

}  // namespace zelkora::bench
