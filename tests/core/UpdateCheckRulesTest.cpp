#include "update/UpdateCheckRules.h"

#include <gtest/gtest.h>

#include <string>

#include "update/UpdateAddress.h"

namespace zelkora {
namespace {

TEST(UpdateCheckRules, RequestAndVersionText) {
  EXPECT_EQ(VersionText(1, 2, 3, 45), u"1.2.3.45");
  EXPECT_EQ(VersionText(65535, 0, 0, 0), u"65535.0.0.0");
  EXPECT_EQ(UpdateRequestPath(45), u"/en/updates?build=45");
  EXPECT_EQ(JoinAddress(u"https://example.org/", u"/en/history"), u"https://example.org/en/history");
  EXPECT_EQ(JoinAddress(u"http://127.0.0.1:8080", u"download/Zelkora_setup.exe"),
            u"http://127.0.0.1:8080/download/Zelkora_setup.exe");
}

TEST(UpdateCheckRules, AnnouncedSize) {
  struct Case {
    std::u16string_view text;
    std::optional<std::int32_t> size;
  };
  const Case kCases[] = {
      {u"1024", 1024},      {u" 77\n", 77},          {u"2147483647", 2147483647},
      {u"2147483648", {}},  {u"99999999999999999999", {}}, {u"0", {}},
      {u"-5", {}},          {u"12kB", {}},           {u"0x10", {}},
      {u"", {}},            {u"1 2", {}},            {u"+3", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseAnnouncedSize(c.text), c.size) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(UpdateCheckRules, JudgesTheAnswer) {
  constexpr std::u16string_view kRunning = u"1.2.3.45";
  const UpdateAnswer same = JudgeUpdateAnswer("<u><version> 1.2.3.45 </version></u>", kRunning);
  EXPECT_EQ(same.verdict, UpdateVerdict::Latest);

  // An older version is offered as well: only equality means up to date.
  const UpdateAnswer older =
      JudgeUpdateAnswer("<u><version>1.2.3.44</version><history>\nOne\nTwo\r\nThree\rFour\n</history>"
                        "<size>3000</size></u>",
                        kRunning);
  EXPECT_EQ(older.verdict, UpdateVerdict::Offer);
  EXPECT_EQ(older.version, u"1.2.3.44");
  EXPECT_EQ(older.history, u"One\r\nTwo\r\nThree\r\nFour");
  EXPECT_EQ(older.size, 3000);

  const char* const kFailing[] = {
      "",
      "<html><body>Not found</body></html>",
      "<u><version>1.2.3.46</version><history/><size>big</size></u>",
      "<u><version>1.2.3.46</version><size>10</size></u>",
      "<u><version>1.2.3.46</version><history/></u>",
      "<u><version>1.2.3.46</version><history/><size>10</size>",
  };
  for (const char* document : kFailing) {
    EXPECT_EQ(JudgeUpdateAnswer(document, kRunning).verdict, UpdateVerdict::Failed) << document;
  }
  // Case counts: "1.2.3.45A" is another version.
  EXPECT_EQ(JudgeUpdateAnswer("<u><version>1.2.3.45a</version><history/><size>1</size></u>", kRunning).verdict,
            UpdateVerdict::Offer);
}

TEST(UpdateAddress, HttpsOnlyAndLoopbackHttpWhenTheBuildAllows) {
  struct Case {
    std::u16string_view address;
    bool strict;    // a product build
    bool loopback;  // a test build
  };
  const Case kCases[] = {
      {u"https://www.zelkora.org/en/updates?build=1", true, true},
      {u"HTTPS://www.zelkora.org:8443", true, true},
      {u"http://www.zelkora.org/en/updates", false, false},
      {u"http://127.0.0.1:5000/en/updates?build=1", false, true},
      {u"http://localhost/download/Zelkora_setup.exe", false, true},
      {u"http://[::1]:80/x", false, true},
      {u"http://127.0.0.2/", false, false},
      {u"http://127.0.0.1.example.org/", false, false},
      {u"http://127.0.0.1@evil.example/", false, false},
      {u"https://user@www.zelkora.org/", false, false},
      {u"http://127.0.0.1:80x/", false, false},
      {u"http://127.0.0.1\\@evil.example/", false, false},
      {u"https://www.zelkora.org/a b", false, false},
      {u"ftp://www.zelkora.org/", false, false},
      {u"file:///C:/Zelkora_setup.exe", false, false},
      {u"https://", false, false},
      {u"https:///path", false, false},
      {u"", false, false},
  };
  for (const Case& c : kCases) {
    const std::string text(c.address.begin(), c.address.end());
    EXPECT_EQ(IsPermittedUpdateAddress(c.address, false), c.strict) << text;
    EXPECT_EQ(IsPermittedUpdateAddress(c.address, true), c.loopback) << text;
  }
}

}  // namespace
}  // namespace zelkora
