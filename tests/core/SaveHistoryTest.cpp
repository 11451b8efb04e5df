#include "system/SaveHistory.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace zelkora {
namespace {

class MemoryFolder final : public IHistoryFolder {
 public:
  std::vector<std::u16string> FileNames() override {
    std::vector<std::u16string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }
  void Write(std::u16string_view name, std::span<const std::uint8_t> bytes) override {
    if (failWrites) throw std::runtime_error("disk full");
    files[std::u16string(name)] = {bytes.begin(), bytes.end()};
  }
  void Remove(std::u16string_view name) override {
    if (locked.contains(std::u16string(name))) throw std::runtime_error("in use");
    files.erase(std::u16string(name));
  }

  std::map<std::u16string, std::vector<std::uint8_t>> files;
  std::set<std::u16string> locked;
  bool failWrites = false;
};

std::optional<std::string> Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

UtcTime At(int minute, int millisecond = 0) { return {2026, 12, 13, 6, minute, 30, millisecond}; }

const std::vector<RegScriptSection> kSections{{u"", u"HKEY_CURRENT_USER\\Environment", {}}};

TEST(SaveHistoryTest, NamesTellTimeAndScopesAndReadBack) {
  struct Case {
    UtcTime time;
    bool system;
    bool user;
    std::u16string name;
  };
  const Case cases[] = {
      {{2026, 12, 13, 6, 7, 8, 9}, true, true, u"history_2026-12-13_06-07-08-009Z_system+user.reg"},
      {{1999, 1, 2, 23, 59, 59, 999}, false, true, u"history_1999-01-02_23-59-59-999Z_user.reg"},
      {{2030, 10, 31, 0, 0, 0, 0}, true, false, u"history_2030-10-31_00-00-00-000Z_system.reg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HistoryFileName(c.time, c.system, c.user), c.name);
    const std::optional<HistoryEntry> entry = ParseHistoryFileName(c.name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->time, c.time);
    EXPECT_EQ(entry->system, c.system);
    EXPECT_EQ(entry->user, c.user);
  }
  for (const std::u16string_view other :
       {u"backup_261213_060708.reg", u"history_2026-12-13_06-07-08-009Z_system+user.txt",
        u"history_2026-12-13_06-07-08-009Z_other.reg", u"history_2026-12-13_06-07-08Z_user.reg",
        u"history_2026-1x-13_06-07-08-009Z_user.reg", u"history_.reg", u"zel12.tmp"}) {
    EXPECT_FALSE(ParseHistoryFileName(other)) << std::string(other.begin(), other.end());
  }
}

TEST(SaveHistoryTest, KeepsTheNewestFiftyAndDeletesOnlyItsOwnFiles) {
  MemoryFolder folder;
  folder.files[u"notes.reg"] = {};
  folder.files[u"history_of_mine.reg"] = {};
  for (int i = 0; i < 55; ++i) RecordHistory(folder, kSections, Ascii, At(i % 60, i), false, true);
  const std::vector<HistoryEntry> entries = ListHistory(folder);
  ASSERT_EQ(entries.size(), kHistoryLength);
  EXPECT_EQ(entries.front().time, At(54, 54));
  EXPECT_EQ(entries.back().time, At(5, 5));
  EXPECT_TRUE(folder.files.contains(u"notes.reg"));
  EXPECT_TRUE(folder.files.contains(u"history_of_mine.reg"));
  EXPECT_EQ(folder.files.size(), kHistoryLength + 2);
}

TEST(SaveHistoryTest, TwoSavesInOneMillisecondKeepBothFiles) {
  MemoryFolder folder;
  const std::u16string first = RecordHistory(folder, kSections, Ascii, At(1), true, true);
  const std::u16string second = RecordHistory(folder, kSections, Ascii, At(1), true, true);
  EXPECT_NE(first, second);
  EXPECT_EQ(ListHistory(folder).size(), 2u);
  EXPECT_EQ(ListHistory(folder).front().fileName, second);
}

TEST(SaveHistoryTest, AFailedWriteThrowsAndDeletesNothing) {
  MemoryFolder folder;
  for (int i = 0; i < 50; ++i) RecordHistory(folder, kSections, Ascii, At(i), false, true);
  folder.failWrites = true;
  EXPECT_THROW(RecordHistory(folder, kSections, Ascii, At(59), false, true), std::runtime_error);
  EXPECT_EQ(folder.files.size(), 50u);
}

TEST(SaveHistoryTest, AFileThatCannotBeDeletedStaysAndTheWriteCounts) {
  MemoryFolder folder;
  for (int i = 0; i < 50; ++i) RecordHistory(folder, kSections, Ascii, At(i), false, true);
  const std::u16string oldest = ListHistory(folder).back().fileName;
  folder.locked.insert(oldest);
  RecordHistory(folder, kSections, Ascii, At(59), false, true);
  EXPECT_TRUE(folder.files.contains(oldest));
  EXPECT_EQ(folder.files.size(), 51u);
  folder.locked.clear();
  RecordHistory(folder, kSections, Ascii, At(59, 1), false, true);
  EXPECT_EQ(folder.files.size(), 50u);
}

}  // namespace
}  // namespace zelkora
