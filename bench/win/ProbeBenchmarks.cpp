// The window while a file-system probe is stuck: a user PATH with one
// folder on a drive whose probes wait until released, as an unreachable
// share would. Another thread sends the window messages, as input would
// come: the median answer, and the slowest.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "doubles/GatedFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "ui/MainWindow.h"
#include "win/Benchmarks.h"
#include "win/SilentPrompts.h"

namespace zelkora::bench {

namespace {

constexpr int kMessages = 100;
constexpr DWORD kBetweenMs = 10;
constexpr UINT kSenderDone = WM_APP + 99;

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct Answers {
  double median = -1;
  double worst = -1;
};

Answers StuckProbeInput() {
  // Outlives the window: its stuck probe is never waited for.
  static testing::GatedFileSystem fileSystem(u"S:");
  fileSystem.AddDirectory(u"C:\\windows");
  MemoryRegistry registry;
  registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"PATH", u"C:\\windows;S:\\tools", RegType::ExpandString);
  SilentPrompts prompts;
  ui::MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                  [] {}, true, u""};
  ui::TfrmMain window(services);
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  window.FinishStart();
  const DWORD start = GetTickCount();
  while (fileSystem.Stuck() == 0 && GetTickCount() - start < 10000) {
    Pump();
    Sleep(5);
  }
  if (fileSystem.Stuck() == 0) return {};

  std::vector<double> waits;
  const DWORD windowThread = GetCurrentThreadId();
  std::thread sender([&] {
    for (int i = 0; i < kMessages; ++i) {
      const auto sent = std::chrono::steady_clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window.hwnd(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
      waits.push_back(static_cast<double>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - sent).count()));
      Sleep(kBetweenMs);
    }
    PostThreadMessageW(windowThread, kSenderDone, 0, 0);
  });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kSenderDone) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  sender.join();
  fileSystem.Open();
  if (waits.empty()) return {};
  std::sort(waits.begin(), waits.end());
  return {waits[waits.size() / 2], waits.back()};
}

// One run gives both figures.
const Answers& Measured() {
  static const Answers answers = StuckProbeInput();
  return answers;
}

}  // namespace

void AddProbeBenchmarks(Harness& harness) {
  harness.AddFigure("stuck_probe_input", [] { return Measured().median; });
  harness.AddFigure("stuck_probe_input_worst", [] { return Measured().worst; });
}

}  // namespace zelkora::bench
