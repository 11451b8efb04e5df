#include "platform/Internet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "doubles/LoopbackServer.h"
#include "platform/FileDownload.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

using namespace std::chrono_literals;
using testing::CannedAnswer;
using testing::LoopbackServer;

constexpr std::size_t kLimit = 64 * 1024;

std::u16string Address(const LoopbackServer& server, std::u16string_view path) { return server.Base() + std::u16string(path); }

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(Internet, FetchesTheAnswerUpToItsLimit) {
  LoopbackServer server;
  server.Serve("/en/updates?build=7&id=3", {200, "<u><version>1.0.0.7</version></u>"});
  server.Serve("/limit", {200, std::string(kLimit, 'x')});
  server.Serve("/over", {200, std::string(kLimit + 1, 'x')});
  server.Serve("/huge", {200, std::string(4 * 1024 * 1024, 'x')});
  server.Serve("/gone", {410, "gone"});

  EXPECT_EQ(FetchText(u"Zelkora", Address(server, u"/en/updates?build=7&id=3"), kLimit, 5s),
            "<u><version>1.0.0.7</version></u>");
  EXPECT_EQ(FetchText(u"Zelkora", Address(server, u"/limit"), kLimit, 5s).size(), kLimit);
  for (const std::u16string_view path : {u"/over", u"/huge", u"/gone", u"/missing"}) {
    EXPECT_THROW((void)FetchText(u"Zelkora", Address(server, path), kLimit, 5s), InternetError);
  }
}

// A server that takes the request and says nothing must not hold the check
// for ever: the time limit ends it with an error.
TEST(Internet, AServerThatDoesNotAnswerEndsInAnError) {
  LoopbackServer server;
  CannedAnswer silent;
  silent.silent = true;
  server.Serve("/en/updates?build=1", silent);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW((void)FetchText(u"Zelkora", Address(server, u"/en/updates?build=1"), kLimit, 500ms), InternetError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the time limit was not kept";
}

class FileDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = std::filesystem::temp_directory_path() / L"zelkora_download_test.bin";
    std::filesystem::remove(target);
  }
  void TearDown() override { std::filesystem::remove(target); }

  DownloadResult Download(std::int64_t expected, const std::function<bool(std::int64_t)>& progress) {
    return DownloadFile(u"Zelkora", Address(server, u"/download/Zelkora_setup.exe"),
                        ToUtf16(target.wstring()), expected, 5s, progress);
  }
  DownloadResult Download(std::int64_t expected) {
    return Download(expected, [this](std::int64_t total) {
      totals.push_back(total);
      return true;
    });
  }
  std::string Written() const {
    std::ifstream file(target, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  LoopbackServer server;
  std::filesystem::path target;
  std::vector<std::int64_t> totals;
};

TEST_F(FileDownloadTest, TheAnnouncedSizeArrivesWhole) {
  const std::string body = Pattern(25000);
  server.Serve("/download/Zelkora_setup.exe", {200, body});
  ASSERT_EQ(Download(25000), DownloadResult::Complete);
  EXPECT_EQ(Written(), body);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back(), 25000);
}

TEST_F(FileDownloadTest, ASlowAnswerShowsProgressAsItArrives) {
  // Far less than one read's buffer: the progress must not wait for it.
  CannedAnswer slow{200, Pattern(3000)};
  slow.block = 500;
  slow.pause = 100ms;
  server.Serve("/download/Zelkora_setup.exe", slow);
  ASSERT_EQ(Download(3000), DownloadResult::Complete);
  ASSERT_GE(totals.size(), 3u);
  EXPECT_LT(totals.front(), 3000);
  EXPECT_EQ(totals.back(), 3000);
}

TEST_F(FileDownloadTest, AnyOtherSizeFailsAndLeavesNoFile) {
  struct Case {
    const char* what;
    CannedAnswer answer;
    std::int64_t expected;
  };
  CannedAnswer cut{200, Pattern(12000)};
  cut.announcedLength = 30000;  // the connection closes early
  const Case cases[] = {
      {"shorter than announced by the document", {200, Pattern(12000)}, 30000},
      {"longer than announced by the document", {200, Pattern(40000)}, 30000},
      {"cut short by the server", cut, 30000},
      {"not found", {404, "missing"}, 30000},
  };
  for (const Case& c : cases) {
    server.Serve("/download/Zelkora_setup.exe", c.answer);
    EXPECT_EQ(Download(c.expected), DownloadResult::Failed) << c.what;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
  }
  // Reading stops once the file is longer than announced: a server that
  // sends for ever cannot fill the disk.
  server.Serve("/download/Zelkora_setup.exe", {200, Pattern(400000)});
  totals.clear();
  EXPECT_EQ(Download(30000), DownloadResult::Failed);
  for (const std::int64_t total : totals) EXPECT_LE(total, 30000);
}

TEST_F(FileDownloadTest, CancellingDeletesThePart) {
  CannedAnswer slow{200, Pattern(200000)};
  slow.pause = 20ms;
  server.Serve("/download/Zelkora_setup.exe", slow);
  int blocks = 0;
  EXPECT_EQ(Download(200000, [&](std::int64_t) { return ++blocks < 3; }), DownloadResult::Cancelled);
  EXPECT_EQ(blocks, 3);
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace zelkora::platform
