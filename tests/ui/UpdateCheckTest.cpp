/*
 * Exercises the update check against a loopback server that replays canned answers: on demand
 * through the main window's command, at start-up into the status bar alone, and through the
 * download form called directly. The update window runs its own modal loop, so UpdateWindowWatch
 * reaches into it from a thread timer, reading controls and posting clicks, while ScriptedPrompts
 * records each message shown instead of waiting on it. Each test serves its answers before the
 * check begins, and the installer file is removed before and after every test, so the checks that
 * it does not exist see only the current run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "doubles/FakeFileSystem.h"
#include "doubles/Lasting.h"
#include "doubles/LoopbackServer.h"
#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptedPrompts.h"
#include "platform/Version.h"
#include "platform/WideText.h"
#include "signing/SignedFixtures.h"
#include "ui/MainWindow.h"
#include "update/FormCheckForUpdate.h"
#include "update/UpdateCheckRules.h"

namespace zelkora::ui {
namespace {

using namespace std::chrono_literals;
using testing::CannedAnswer;
using testing::LoopbackServer;
using Form = TfrmCheckForUpdate;

// The options key also holds the installation identifier kId, which the expected request path
// leaves out.
constexpr std::u16string_view kOptionsKey = u"Software\\Zelkora";
constexpr std::int32_t kId = 4242;
constexpr int kNoticeField = 3;
// What a download whose signer is not the publisher says.
constexpr std::u16string_view kRefused =
    u"The downloaded setup program is not signed by Zelkora's publisher; it was deleted and not started";

// Runs `step` on the update window every few milliseconds, from inside its
// modal loop, until the step says it is done.
class UpdateWindowWatch {
 public:
  // SetTimer with no window makes a thread timer whose ticks reach OnTimer through any message
  // loop on this thread, the dialog's modal loop included, about every 20 ms.
  explicit UpdateWindowWatch(std::function<bool(HWND window)> step) {
    Step() = std::move(step);
    timer_ = SetTimer(nullptr, 0, 20, &UpdateWindowWatch::OnTimer);
  }
  ~UpdateWindowWatch() {
    KillTimer(nullptr, timer_);
    // The step captures the caller's locals, so it is dropped here and never runs after this
    // object is gone.
    Step() = nullptr;
  }
  UpdateWindowWatch(const UpdateWindowWatch&) = delete;
  UpdateWindowWatch& operator=(const UpdateWindowWatch&) = delete;

 private:
  // A TIMERPROC gets no user data, so the step lives in this one static: only one watch can be
  // live at a time, and a new one replaces the last one's step.
  static std::function<bool(HWND)>& Step() {
    static std::function<bool(HWND)> step;
    return step;
  }
  // Stops the enumeration at the first visible window of this thread titled "Update check".
  static BOOL CALLBACK Find(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && test::WindowText(window) == L"Update check") {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&window));
    // Once the step returns true it is dropped, so later ticks find nothing to run while the timer
    // keeps firing.
    if (window != nullptr && Step() && Step()(window)) Step() = nullptr;
  }
  UINT_PTR timer_ = 0;
};

std::wstring ControlText(HWND window, int id) { return test::WindowText(GetDlgItem(window, id)); }
bool ControlEnabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
void Click(HWND window, int id) {
  // Posts the notification a button sends its parent, with the button's handle, so the dialog
  // handles it after the timer callback has returned.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// The default size 25000 is the announced size the download cases measure their bodies against;
// the "\n" in the history reaches the form as "\r\n".
std::string Document(std::string_view version, std::string_view size = "25000") {
  return "<?xml version=\"1.0\"?><zelkora><version>" + std::string(version) +
         "</version><history>Faster start\nFewer bugs</history><size>" + std::string(size) + "</size></zelkora>";
}

// What the window showed, read while it was open.
struct Seen {
  bool shown = false;
  std::wstring current, latest, history;
  bool downloadEnabled = false;
  bool downloadFocused = false;
  std::vector<std::wstring> notShownWhole;
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"TEMP", u"C:\\Temp");
    registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"id", kId);
    // Deletes an installer left by an earlier run.
    installer = std::filesystem::path(platform::ToWide(DefaultInstallerPath()));
    std::filesystem::remove(installer);
    const platform::ProgramVersionNumbers version = platform::ProgramVersion();
    // The running program's own version; serving it back makes the server report nothing newer.
    running = VersionText(version.major, version.minor, version.release, version.build);
    // The options hold an installation identifier; it never goes with the
    // request.
    request = "/en/updates?build=" + std::to_string(version.build);
  }
  void TearDown() override {
    window.reset();
    std::filesystem::remove(installer);
  }

  void Open(bool automatic, bool policyAllowsAtStart = true) {
    // automatic is the user's option; policyAllowsAtStart stands for the machine policy that can
    // override it at start-up.
    registry.SetDword(RegRoot::CurrentUser, kOptionsKey, u"checkForUpdates", automatic ? 1 : 0);
    MainWindowServices services{registry, fileSystem, prompts,
                                [](std::u16string_view) { return std::u16string(); }, [] {}, true, u""};
    services.updateServer = UpdateServer{server.Base(), true, 700ms};
    services.updateCheckAtStart = policyAllowsAtStart;
    window = std::make_unique<TfrmMain>(services);
    ShowWindow(window->hwnd(), SW_SHOW);
    // What the message loop does once the window has shown.
    window->FinishStart();
  }

  // Dispatches messages until `done` holds or a generous time has passed.
  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      Sleep(5);
    }
    return true;
  }

  // Checks on demand; reads the window, then runs `act` on it until it says
  // it is done (by default: "Close" at once).
  Seen CheckOnDemand(std::function<bool(HWND)> act = {}) {
    Seen seen;
    bool reading = true;
    UpdateWindowWatch watch([&](HWND found) {
      // Read once, on the first tick after the window appears, so what it shows on opening is
      // captured before act changes anything.
      if (reading) {
        reading = false;
        seen.shown = true;
        seen.current = ControlText(found, Form::kCurrentId);
        seen.latest = ControlText(found, Form::kLatestId);
        seen.history = ControlText(found, Form::kHistoryId);
        seen.downloadEnabled = ControlEnabled(found, Form::kDownloadId);
        seen.downloadFocused = GetFocus() == GetDlgItem(found, Form::kDownloadId);
        seen.notShownWhole = test::TextsNotShownWhole(found);
      }
      // act returning false keeps the window for another tick; true, or no act at all, clicks
      // Close and ends the watch.
      if (act && !act(found)) return false;
      Click(found, Form::kCloseId);
      return true;
    });
    window->RunCommand(CommandId::HelpCheckUpdates);
    // The check counts as ended only once the window was seen and no longer exists.
    EXPECT_TRUE(PumpUntil([&] { return seen.shown && !IsWindow(FindUpdateWindow()); })) << "no end";
    return seen;
  }

  // "#32770" is the system dialog class, so the window is found by class and title.
  static HWND FindUpdateWindow() { return FindWindowW(L"#32770", L"Update check"); }

  std::wstring Status() const { return window->statusBar().FieldText(kNoticeField); }
  int StatusImage() const { return window->statusBar().FieldImage(kNoticeField); }

  LoopbackServer server;
  MemoryRegistry registry;
  testing::FakeFileSystem& fileSystem = testing::Lasting<testing::FakeFileSystem>();
  testing::ScriptedPrompts prompts;
  std::unique_ptr<TfrmMain> window;
  std::filesystem::path installer;
  std::u16string running;
  std::string request;
};

// On demand the window and the status bar give the same answer, from exactly one request.
TEST_F(UpdateCheckTest, TheSameVersionOnDemandAndAutomatically) {
  Open(false);
  server.Serve(request, {200, Document(std::string(running.begin(), running.end()))});
  const Seen seen = CheckOnDemand();
  EXPECT_EQ(seen.current, platform::ToWide(running));
  EXPECT_EQ(seen.latest, L"You have the latest version of Zelkora!");
  EXPECT_FALSE(seen.downloadEnabled);
  EXPECT_EQ(Status(), L"You have the latest version of Zelkora!");
  EXPECT_EQ(StatusImage(), 6);
  EXPECT_EQ(server.Requests(), std::vector<std::string>{request});

  // At start-up the answer goes to the status bar alone.
  window.reset();
  // An update window seen during the automatic check fails the test and is closed so the run can
  // go on.
  UpdateWindowWatch noWindow([](HWND found) {
    ADD_FAILURE() << "an automatic check showed the window";
    Click(found, Form::kCloseId);
    return true;
  });
  Open(true);
  EXPECT_TRUE(PumpUntil([&] { return Status() == L"You have the latest version of Zelkora!"; }));
}

// The machine's policy turns the check at start-up off, whatever the user's
// options say; a check the user asks for still runs.
TEST_F(UpdateCheckTest, ThePolicyStopsTheCheckAtStartUpOnly) {
  server.Serve(request, {200, Document(std::string(running.begin(), running.end()))});
  Open(true, false);
  // A condition that never holds makes this a plain two-second loop, giving a start-up check time
  // to reach the server; the false result is expected.
  PumpUntil([] { return false; }, 2s);
  EXPECT_TRUE(server.Requests().empty());
  CheckOnDemand();
  EXPECT_EQ(server.Requests(), std::vector<std::string>{request});
}

// A version that differs from the running one is offered even when older: Download is enabled and
// focused, every text fits, and the status notice stays empty.
TEST_F(UpdateCheckTest, AnotherVersionIsOfferedAnOlderOneToo) {
  Open(false);
  server.Serve(request, {200, Document("0.0.0.0-older")});
  const Seen seen = CheckOnDemand();
  EXPECT_EQ(seen.latest, L"0.0.0.0-older");
  EXPECT_EQ(seen.history, L"Faster start\r\nFewer bugs");
  EXPECT_TRUE(seen.downloadEnabled);
  EXPECT_TRUE(seen.downloadFocused);
  EXPECT_EQ(seen.notShownWhole, std::vector<std::wstring>{});
  EXPECT_EQ(Status(), L"");
  EXPECT_EQ(StatusImage(), -1);
}

// Each answer that cannot be read, or never comes, ends the same way in the window and the status
// bar, with Download kept disabled.
TEST_F(UpdateCheckTest, AnAnswerThatCannotBeReadIsReported) {
  struct Case {
    const char* what;
    CannedAnswer answer;
  };
  // A silent answer never replies, so the check has to give up on its own.
  CannedAnswer silent;
  silent.silent = true;
  const Case cases[] = {
      {"malformed document", {200, "<zelkora><version>9.9.9.9</version"}},
      {"size that is not a number", {200, Document("9.9.9.9", "twelve")}},
      {"answer too long", {200, std::string(70000, ' ') + Document("9.9.9.9")}},
      {"server error", {500, Document("9.9.9.9")}},
      {"server not answering", silent},
  };
  Open(false);
  for (const Case& c : cases) {
    server.Serve(request, c.answer);
    const Seen seen = CheckOnDemand();
    EXPECT_EQ(seen.latest, L"Can't retrieve version info") << c.what;
    EXPECT_FALSE(seen.downloadEnabled) << c.what;
    EXPECT_EQ(Status(), L"Can't retrieve version info") << c.what;
    EXPECT_EQ(StatusImage(), 7) << c.what;
  }
}

TEST_F(UpdateCheckTest, ADownloadThatIsNotTheAnnouncedSignedFileIsRefusedAndDeleted) {
  struct Case {
    const char* what;
    std::size_t sent;
    bool refused;  // it came whole, and its signer was asked
  };
  // The right size but no signature: never started, never kept.
  const Case cases[] = {{"shorter", 12000, false}, {"longer", 40000, false}, {"unsigned", 25000, true}};
  Open(false);
  server.Serve(request, {200, Document("9.9.9.9", "25000")});
  // Each case presses Download with the button focused, waits for the first message, checks
  // Download is enabled and focused again, presses Return for a second attempt and stops after the
  // second message, so both attempts must report alike.
  for (const Case& c : cases) {
    server.Serve("/download/Zelkora_setup.exe", {200, std::string(c.sent, 'M')});
    prompts.shown.clear();
    bool clicked = false;
    bool enabledAgain = false;
    bool focusedAgain = false;
    bool pressedReturn = false;
    CheckOnDemand([&](HWND found) {
      if (!clicked) {
        // Pressed from the keyboard: the button has the focus.
        SendMessageW(found, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(found, Form::kDownloadId)), TRUE);
        clicked = true;
        Click(found, Form::kDownloadId);
        return false;
      }
      // Later ticks wait until the attempt has reported.
      if (prompts.shown.empty()) return false;
      if (!pressedReturn) {
        enabledAgain = ControlEnabled(found, Form::kDownloadId);
        focusedAgain = GetFocus() == GetDlgItem(found, Form::kDownloadId);
        // Return presses the focused button again, as Space would.
        pressedReturn = true;
        test::PressKey(found, VK_RETURN);
        return false;
      }
      return prompts.shown.size() == 2;
    });
    EXPECT_EQ(prompts.shown, std::vector<std::u16string>(2, std::u16string(c.refused ? kRefused : u"Error downloading new version")))
        << c.what;
    EXPECT_TRUE(enabledAgain) << c.what;
    EXPECT_TRUE(focusedAgain) << c.what << ": the keyboard is back on Download";
    // Whatever the failure, the part is deleted and the main window survives.
    EXPECT_FALSE(std::filesystem::exists(installer)) << c.what;
    EXPECT_TRUE(IsWindow(window->hwnd())) << c.what;
  }
}

// Real signatures, made for this run: only the product's own publisher's
// setup program is started; any other is refused and deleted.
TEST_F(UpdateCheckTest, OnlyASetupSignedByTheProductsPublisherIsStarted) {
  const Publisher product = testing::TestPublisher();
  ASSERT_FALSE(product.subject.empty()) << "no signed fixtures (ctest makes them)";
  // Keeps only the product's subject and leaves the second field empty.
  const Publisher bySubject{product.subject, u""};
  struct Case {
    const char* program;
    Publisher publisher;
    bool started;
  };
  // The product passes either way, the impostor only when the subject alone is compared, and every
  // other program fails both ways.
  const Case cases[] = {
      {"product", product, true},    {"product", bySubject, true}, {"impostor", bySubject, true},
      {"impostor", product, false},  {"other", product, false},    {"stranger", bySubject, false},
      {"altered", bySubject, false}, {"unsigned", bySubject, false}, {"server", bySubject, false},
  };
  for (const Case& c : cases) {
    std::ifstream file(testing::SignedProgram(c.program), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << c.program;
    // The announced size is the file's own, so the size check passes and only the signature
    // decides.
    const auto size = static_cast<std::int32_t>(bytes.size());
    server.Serve("/download/Zelkora_setup.exe", {200, std::move(bytes)});
    prompts.shown.clear();
    std::vector<std::u16string> started;
    bool ended = false;
    UpdateDownloadServices services;
    services.server = UpdateServer{server.Base(), true, 5s};
    services.publisher = c.publisher;
    services.prompts = &prompts;
    services.targetFile = DefaultInstallerPath();
    services.closeQuery = [] { return true; };
    // A start counts as done only if the file is still in place when the installer would be
    // launched.
    services.startInstaller = [&](std::u16string_view path, HWND) {
      started.emplace_back(path);
      return std::filesystem::exists(std::filesystem::path(platform::ToWide(path)));
    };
    services.terminate = [&] { ended = true; };
    bool clicked = false;
    UpdateWindowWatch watch([&](HWND found) {
      if (!clicked) {
        clicked = true;
        Click(found, Form::kDownloadId);
        return false;
      }
      if (prompts.shown.empty()) return false;
      Click(found, Form::kCloseId);
      return true;
    });
    // The form runs here with no owner and no main window, so close query, prompts and termination
    // all come from these services.
    Form::createAndShowModal(nullptr, services, u"1.0.0.1", u"9.9.9.9", u"Signed", size);
    if (c.started) {
      EXPECT_EQ(started, std::vector<std::u16string>{services.targetFile}) << c.program;
      EXPECT_TRUE(ended) << c.program;
      EXPECT_TRUE(prompts.shown.empty()) << c.program;
    } else {
      EXPECT_TRUE(started.empty()) << c.program;
      EXPECT_FALSE(ended) << c.program;
      // Refused for its signer, not taken for a network fault.
      EXPECT_EQ(prompts.shown, std::vector<std::u16string>{std::u16string(kRefused)}) << c.program;
      EXPECT_FALSE(std::filesystem::exists(installer)) << c.program;
    }
    // Removes a started installer so the next case begins without one.
    std::filesystem::remove(installer);
  }
}

// Close during a slow 600000-byte transfer cancels it: once the part on disk reaches at least 50%,
// Close is pressed, and then nothing is reported and the part is gone.
TEST_F(UpdateCheckTest, CloseStopsTheDownloadAndDeletesThePart) {
  Open(false);
  constexpr std::size_t kSize = 600000;
  server.Serve(request, {200, Document("9.9.9.9", std::to_string(kSize))});
  CannedAnswer slow{200, std::string(kSize, 'M')};
  slow.pause = 30ms;
  server.Serve("/download/Zelkora_setup.exe", slow);
  bool clicked = false;
  std::wstring progress;
  CheckOnDemand([&](HWND found) {
    if (!clicked) {
      clicked = true;
      Click(found, Form::kDownloadId);
      return false;
    }
    progress = ControlText(found, Form::kProgressId);
    // Half way: "Close" now.
    return std::filesystem::exists(installer) && std::stoi(progress) >= 50;
  });
  EXPECT_NE(progress, L"100%");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(installer));
}

// The title bar's close box does not stop a running download: the window
// closes once the transfer has ended, and what it found is reported.
TEST_F(UpdateCheckTest, TheCloseBoxLetsTheDownloadEndFirst) {
  Open(false);
  constexpr std::size_t kSize = 200000;
  server.Serve(request, {200, Document("9.9.9.9", std::to_string(kSize))});
  CannedAnswer slow{200, std::string(kSize, 'M')};
  slow.pause = 20ms;
  server.Serve("/download/Zelkora_setup.exe", slow);
  int step = 0;
  // Download is clicked once and the close box once, when progress has left 0%; the step never
  // returns true, so CheckOnDemand never presses Close and the window has to close by itself.
  CheckOnDemand([&](HWND found) {
    if (step == 0) {
      Click(found, Form::kDownloadId);
      step = 1;
    } else if (step == 1 && ControlText(found, Form::kProgressId) != L"0%") {
      test::ClickCloseBox(found);
      step = 2;
    }
    // The window is left to close by itself.
    return false;
  });
  EXPECT_EQ(step, 2);
  // The body has the announced size but no signature, so what is reported after the transfer is
  // the refusal.
  EXPECT_EQ(prompts.shown, std::vector<std::u16string>{std::u16string(kRefused)});
  EXPECT_FALSE(std::filesystem::exists(installer));
}

}  // namespace
}  // namespace zelkora::ui
