// The window left alone over a user PATH of 3,000 elements, half of them
// missing folders, against one of 20: the CPU time the whole process uses
// over 10 s once it has settled. The folders are real, in a folder of our
// own under the temp folder; the registry is in memory.
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "doubles/MemoryRegistry.h"
#include "platform/FileSystemWin.h"
#include "platform/FolderWatchesWin.h"
#include "platform/WideText.h"
#include "ui/MainWindow.h"
#include "win/Benchmarks.h"
#include "win/SilentPrompts.h"

namespace zelkora::bench {

namespace {

constexpr DWORD kSettleMs = 5000;
constexpr DWORD kIdleMs = 10000;

// Dispatches messages as the program's loop does, for `ms` milliseconds.
void RunFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

ULONGLONG ProcessCpu100ns() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return value(kernel) + value(user);
}

// <temp>\zelkora-idle\dNNNN for the folders that exist; mNNNN are missing.
std::u16string IdlePath(int elements) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  const std::u16string root = platform::ToUtf16(std::wstring(temp, length)) + u"zelkora-idle";
  CreateDirectoryW(platform::ToWide(root).c_str(), nullptr);
  std::u16string path;
  for (int i = 0; i < elements; ++i) {
    const bool exists = i % 2 == 0;
    const std::u16string folder = root + (exists ? u"\\d" : u"\\m") + platform::ToUtf16(std::to_wstring(i));
    if (exists) CreateDirectoryW(platform::ToWide(folder).c_str(), nullptr);
    if (!path.empty()) path += u';';
    path += folder;
  }
  return path;
}

double IdleCpu(int elements, bool watched) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"PATH", IdlePath(elements), RegType::String);
  SilentPrompts prompts;
  ui::MainWindowServices services{registry, platform::SharedFileSystem(), prompts,
                                  [](std::u16string_view) { return std::u16string(); }, [] {}, true, u""};
  if (watched) {
    services.makeFolderWatch = [](std::function<void()> changed) {
      return std::make_shared<platform::WinFolderWatches>(std::move(changed));
    };
  }
  ui::TfrmMain window(services);
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  window.FinishStart();
  RunFor(kSettleMs);
  const ULONGLONG before = ProcessCpu100ns();
  RunFor(kIdleMs);
  return static_cast<double>(ProcessCpu100ns() - before) * 100.0;
}

}  // namespace

void AddIdleBenchmarks(Harness& harness) {
  harness.AddFigure("idle_cpu_3000", [] { return IdleCpu(3000, true); });
  harness.AddFigure("idle_cpu_20", [] { return IdleCpu(20, true); });
  // The same without watching folders: every answer probed again, round robin.
  harness.AddFigure("idle_cpu_3000_unwatched", [] { return IdleCpu(3000, false); });
}

}  // namespace zelkora::bench
