// The window over a drive whose probes never come back on their own: it
// takes input, edits, saves and closes while one is stuck.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "doubles/GatedFileSystem.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "ui/MainWindow.h"

namespace zelkora::ui {
namespace {

using namespace std::chrono_literals;
using C = CommandId;

constexpr std::u16string_view kUserKey = u"\\Environment";
constexpr std::u16string_view kSystemKey = u"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class StuckProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, kUserKey, u"PATH", u"C:\\a;S:\\tools;C:\\gone", RegType::ExpandString);
    registry.SetText(RegRoot::LocalMachine, kSystemKey, u"OS", u"Windows_NT");
    fileSystem.AddDirectory(u"C:\\a");
    fileSystem.AddDirectory(u"S:\\tools");
  }
  void TearDown() override {
    window.reset();
    // Had anything waited for the stuck probe, the gate would have been
    // opened by the watchdog first.
    EXPECT_FALSE(openedByWatchdog.load());
    fileSystem.Open();
    if (watchdog.joinable()) watchdog.join();
  }

  void Open() {
    MainWindowServices services{registry, fileSystem, prompts, [](std::u16string_view) { return std::u16string(); },
                                [] {}, true, u""};
    services.runElevated = [](HWND) { return false; };
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
    // Something that waited for the stuck probe would wait until this opens
    // the gate: the test then fails instead of hanging.
    watchdog = std::thread([this] {
      std::unique_lock lock(watchMutex);
      if (!watchEnd.wait_for(lock, 30s, [this] { return watchDone; })) {
        openedByWatchdog = true;
        fileSystem.Open();
      }
    });
  }

  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Ticks and pumps until `done` holds.
  template <typename Done>
  bool TickUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit) {
      SendMessageW(window->hwnd(), WM_TIMER, 1, 0);
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  TETree& User() { return window->editor().UserTree(); }
  TreeNode& Element(int index) { return *User().FindVariable(u"PATH")->Children()[static_cast<std::size_t>(index)]; }
  bool Valid(int index) { return User().IsValid(Element(index)); }

  void StopWatching() {
    {
      const std::lock_guard lock(watchMutex);
      watchDone = true;
    }
    watchEnd.notify_all();
  }

  MemoryRegistry registry;
  testing::GatedFileSystem fileSystem{u"S:"};
  testing::ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
  std::thread watchdog;
  std::mutex watchMutex;
  std::condition_variable watchEnd;
  bool watchDone = false;
  std::atomic<bool> openedByWatchdog = false;
};

TEST_F(StuckProbeTest, InputEditsAndClosingGoOnWhileAProbeIsStuck) {
  Open();
  ASSERT_TRUE(TickUntil([&] { return fileSystem.Stuck() == 1 && !Valid(2); }))
      << "the other drive's answers come while S: holds its probe";
  EXPECT_TRUE(Valid(0));
  EXPECT_TRUE(Valid(1)) << "not checked yet is no error";

  // Input: the keyboard moves the focus in the tree.
  SetFocus(window->userView().hwnd());
  User().ActivateNode(&Element(0));
  Pump();
  SendMessageW(window->userView().hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(User().GetFocusedNode(), &Element(1));
  // The Inspector shows the element on the stuck drive; its path rows wait.
  int ticks = 0;
  ASSERT_TRUE(TickUntil([&] { return ++ticks == 3; }));
  EXPECT_EQ(window->information().Inspector().Cells(2, 1), u"S:\\tools");

  // Edits: an element that was missing takes a path on the stuck drive and
  // keeps its mark until that path is answered; a path on a drive that
  // answers is checked meanwhile.
  User().ActivateNode(&Element(2));
  window->RunCommand(C::EditMoveUp);
  EXPECT_EQ(User().GetValueByName(u"PATH"), u"C:\\a;C:\\gone;S:\\tools");
  User().SetElement(u"S:\\other");
  User().ActivateNode(&Element(0));
  User().SetElement(u"C:\\missing");
  ASSERT_TRUE(TickUntil([&] { return !Valid(0); }));
  EXPECT_EQ(User().GetValueByName(u"PATH"), u"C:\\missing;S:\\other;S:\\tools");
  EXPECT_FALSE(Valid(1)) << "the last known mark stays while its answer is stuck";
  EXPECT_TRUE(Valid(2));
  EXPECT_EQ(fileSystem.Stuck(), 1);

  window->OnIdle();
  window->RunCommand(C::FileSave);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(registry.GetText(RegRoot::CurrentUser, kUserKey, u"PATH"), u"C:\\missing;S:\\other;S:\\tools");

  // Closing: the window goes with the probe still stuck.
  SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window->hwnd()));
  window.reset();
  EXPECT_EQ(fileSystem.Stuck(), 1);
  StopWatching();
}

TEST_F(StuckProbeTest, AConversionToShortNamesWaitsForItsDriveWithoutHoldingTheWindow) {
  fileSystem.SetNames(u"S:\\tools", u"S:\\TOOLS~1");
  Open();
  ASSERT_TRUE(TickUntil([&] { return fileSystem.Stuck() == 1; }));
  User().ActivateNode(User().FindVariable(u"PATH"));
  window->RunCommand(C::EditLong2Short);
  ASSERT_TRUE(fileSystem.WaitForStuck(2, 10s)) << "the conversion waits at the gate too";

  // The window answers and takes edits meanwhile.
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(window->hwnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
  User().ActivateNode(&Element(2));
  User().SetElement(u"C:\\edited");
  EXPECT_EQ(User().GetValueByName(u"PATH"), u"C:\\a;S:\\tools;C:\\edited");

  // The answers come: the elements left as they were take their short
  // names, as one step; the edited one keeps its new text.
  StopWatching();
  fileSystem.Open();
  ASSERT_TRUE(TickUntil([&] { return User().GetValueByName(u"PATH") != u"C:\\a;S:\\tools;C:\\edited"; }));
  EXPECT_EQ(User().GetValueByName(u"PATH"), u"C:\\a;S:\\TOOLS~1;C:\\edited");
  window->RunCommand(C::EditUndo);
  EXPECT_EQ(User().GetValueByName(u"PATH"), u"C:\\a;S:\\tools;C:\\edited");
}

TEST_F(StuckProbeTest, AStuckPathIsMarkedOnceItsAnswerComes) {
  Open();
  ASSERT_TRUE(TickUntil([&] { return fileSystem.Stuck() == 1; }));
  User().ActivateNode(&Element(1));
  User().SetElement(u"S:\\nowhere");
  StopWatching();
  fileSystem.Open();
  EXPECT_TRUE(TickUntil([&] { return !Valid(1); }));
  EXPECT_TRUE(Valid(0));
}

}  // namespace
}  // namespace zelkora::ui
