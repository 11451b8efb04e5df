#include "i18n/MoCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelkora {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
  }
}

// A catalogue laid out as msgfmt lays it out: header, the two tables, texts.
std::string BuildMo(const Entries& entries, bool bigEndian = false) {
  const std::size_t count = entries.size();
  const std::size_t originals = 28;
  const std::size_t translations = originals + count * 8;
  std::string bytes(translations + count * 8, '\0');
  PutWord(bytes, 0, 0x950412DEu, bigEndian);
  PutWord(bytes, 8, static_cast<std::uint32_t>(count), bigEndian);
  PutWord(bytes, 12, static_cast<std::uint32_t>(originals), bigEndian);
  PutWord(bytes, 16, static_cast<std::uint32_t>(translations), bigEndian);
  for (std::size_t i = 0; i < count; ++i) {
    for (const bool translated : {false, true}) {
      const std::string& text = translated ? entries[i].second : entries[i].first;
      const std::size_t descriptor = (translated ? translations : originals) + i * 8;
      PutWord(bytes, descriptor, static_cast<std::uint32_t>(text.size()), bigEndian);
      PutWord(bytes, descriptor + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
      bytes += text;
      bytes += '\0';
    }
  }
  return bytes;
}

const Entries kGerman{{"", "Content-Type: text/plain; charset=UTF-8\n"},
                      {"&File", "&Datei"},
                      {"Size", "Gr\xC3\xB6\xC3\x9F"
                               "e"},
                      {"Untranslated", ""}};

TEST(MoCatalogue, ReadsEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    const auto catalogue = MoCatalogue::Parse(BuildMo(kGerman, bigEndian));
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Find(u"&File"), u"&Datei");
    EXPECT_EQ(catalogue->Find(u"Size"), u"Gr\u00F6\u00DFe");
    // An empty translation, the header and an unknown text stay English.
    EXPECT_FALSE(catalogue->Find(u"Untranslated"));
    EXPECT_FALSE(catalogue->Find(u""));
    EXPECT_FALSE(catalogue->Find(u"Missing"));
  }
}

TEST(MoCatalogue, KeepsThePluralEntryUnderItsSingular) {
  Entries entries{{std::string("file\0files", 10), std::string("Datei\0Dateien", 13)}};
  const auto catalogue = MoCatalogue::Parse(BuildMo(entries));
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->Find(u"file"), u"Datei");
}

TEST(MoCatalogue, LeavesOutAnEntryThatIsNoUtf8) {
  const auto catalogue = MoCatalogue::Parse(BuildMo({{"Broken", "\xC3("}, {"Fine", "Gut"}}));
  ASSERT_TRUE(catalogue);
  EXPECT_FALSE(catalogue->Find(u"Broken"));
  EXPECT_EQ(catalogue->Find(u"Fine"), u"Gut");
}

TEST(MoCatalogue, RejectsADamagedFile) {
  const std::string good = BuildMo({{"One", "Eins"}, {"Two", "Zwei"}});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases{{"empty", ""}, {"header cut short", good.substr(0, 20)}};
  std::string badMagic = good;
  badMagic[0] = 'x';
  cases.push_back({"wrong magic", badMagic});
  std::string futureRevision = good;
  PutWord(futureRevision, 4, 0x00020000u, false);
  cases.push_back({"unknown major revision", futureRevision});
  std::string hugeCount = good;
  PutWord(hugeCount, 8, 0xFFFFFFFFu, false);
  cases.push_back({"count beyond the file", hugeCount});
  std::string tableOutside = good;
  PutWord(tableOutside, 16, 0xFFFFFFF0u, false);
  cases.push_back({"table offset beyond the file", tableOutside});
  std::string textOutside = good;
  PutWord(textOutside, 28 + 4, static_cast<std::uint32_t>(good.size()), false);
  PutWord(textOutside, 28, 1, false);
  cases.push_back({"text beyond the file", textOutside});
  std::string lengthWraps = good;
  PutWord(lengthWraps, 28, 0xFFFFFFFFu, false);
  cases.push_back({"length that wraps around", lengthWraps});
  cases.push_back({"file cut inside the texts", good.substr(0, good.size() - 3)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(MoCatalogue::Parse(c.bytes));
  }
}

TEST(DecodeUtf8, AcceptsWellFormedAndRejectsTheRest) {
  struct Case {
    std::string utf8;
    std::optional<std::u16string> expected;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0", u"\u041F\u0440\u0430\u0432\u043A\u0430"},
      {"\xE7\xB7\xA8\xE9\x9B\x86", u"\u7DE8\u96C6"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC0\xAF", std::nullopt},              // overlong '/'
      {"\xED\xA0\x80", std::nullopt},          // a surrogate written out
      {"\xF4\x90\x80\x80", std::nullopt},      // beyond U+10FFFF
      {"\xE2\x82", std::nullopt},              // cut short
      {"\x80", std::nullopt},                  // continuation without a lead
      {"\xFF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace zelkora
