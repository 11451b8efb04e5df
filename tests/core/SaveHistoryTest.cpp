/*
 * Checks how snapshots of environment sections are named, read back from their names, recorded in
 * a folder and pruned to a fixed length. MemoryFolder keeps the folder as a map from name to
 * bytes, and three switches shape its behaviour: failWrites makes Create throw, locked makes
 * Remove throw for chosen names, and unlisted hides names from FileNames while they still exist.
 * Each test calls RecordHistory with that folder and then inspects the map directly or through
 * ListHistory, which the tests expect to return the newest entry first.
 */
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
  // Names in unlisted are skipped, so a caller that lists the folder and then creates a file can
  // hit a name it never saw.
  std::vector<std::u16string> FileNames() override {
    std::vector<std::u16string> names;
    for (const auto& [name, bytes] : files) {
      if (!unlisted.contains(name)) names.push_back(name);
    }
    return names;
  }
  // try_emplace refuses an existing name, so Create returns false and the first bytes stay. The
  // overwrite test depends on this exclusive create.
  bool Create(std::u16string_view name, std::span<const std::uint8_t> bytes) override {
    if (failWrites) throw std::runtime_error("disk full");
    return files.try_emplace(std::u16string(name), bytes.begin(), bytes.end()).second;
  }
  void Remove(std::u16string_view name) override {
    // A locked name throws before the erase, so the file survives. Erasing a name that is absent
    // does nothing.
    if (locked.contains(std::u16string(name))) throw std::runtime_error("in use");
    files.erase(std::u16string(name));
  }

  std::map<std::u16string, std::vector<std::uint8_t>> files;
  std::set<std::u16string> locked;
  // Made by another instance after this one listed the folder.
  std::set<std::u16string> unlisted;
  bool failWrites = false;
};

// Each UTF-16 code unit becomes one char, so this only gives back plain ASCII text. The optional
// it returns is never empty.
std::optional<std::string> Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The date, hour and second are fixed, so only the minute and millisecond vary; At(1, 999) is
// 06:01:30.999.
UtcTime At(int minute, int millisecond = 0) { return {2026, 12, 13, 6, minute, 30, millisecond}; }

const std::vector<RegScriptSection> kSections{{u"", u"HKEY_CURRENT_USER\\Environment", {}}};

TEST(SaveHistoryTest, NamesTellTimeAndScopesAndReadBack) {
  struct Case {
    UtcTime time;
    bool system;
    bool user;
    std::u16string name;
    int sequence = 0;
  };
  // The expected format is history_YYYY-MM-DD_HH-MM-SS-mmmZ_scope.reg, with the milliseconds
  // padded to three digits (9 gives 009). A sequence of 0 adds nothing and any other sequence n
  // adds _n after the scope.
  const Case cases[] = {
      {{2026, 12, 13, 6, 7, 8, 9}, true, true, u"history_2026-12-13_06-07-08-009Z_system+user.reg"},
      {{1999, 1, 2, 23, 59, 59, 999}, false, true, u"history_1999-01-02_23-59-59-999Z_user.reg"},
      {{2030, 10, 31, 0, 0, 0, 0}, true, false, u"history_2030-10-31_00-00-00-000Z_system.reg"},
      {{2030, 10, 31, 0, 0, 0, 0}, true, false, u"history_2030-10-31_00-00-00-000Z_system_2.reg", 2},
      {{2030, 10, 31, 0, 0, 0, 0}, true, true, u"history_2030-10-31_00-00-00-000Z_system+user_13.reg", 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HistoryFileName(c.time, c.system, c.user, c.sequence), c.name);
    const std::optional<HistoryEntry> entry = ParseHistoryFileName(c.name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->time, c.time);
    EXPECT_EQ(entry->system, c.system);
    EXPECT_EQ(entry->user, c.user);
    EXPECT_EQ(entry->sequence, c.sequence);
  }
  // Each of these is rejected: a wrong prefix or extension, an unknown scope, missing
  // milliseconds, a non-digit in the month, an empty body, an unrelated file, _1, a leading zero,
  // an empty or non-numeric sequence, and a sequence with no scope.
  for (const std::u16string_view other :
       {u"backup_261213_060708.reg", u"history_2026-12-13_06-07-08-009Z_system+user.txt",
        u"history_2026-12-13_06-07-08-009Z_other.reg", u"history_2026-12-13_06-07-08Z_user.reg",
        u"history_2026-1x-13_06-07-08-009Z_user.reg", u"history_.reg", u"zel12.tmp",
        u"history_2026-12-13_06-07-08-009Z_user_1.reg", u"history_2026-12-13_06-07-08-009Z_user_02.reg",
        u"history_2026-12-13_06-07-08-009Z_user_.reg", u"history_2026-12-13_06-07-08-009Z_user_x.reg",
        u"history_2026-12-13_06-07-08-009Z_2.reg"}) {
    EXPECT_FALSE(ParseHistoryFileName(other)) << std::string(other.begin(), other.end());
  }
}

TEST(SaveHistoryTest, KeepsTheNewestFiftyAndDeletesOnlyItsOwnFiles) {
  MemoryFolder folder;
  folder.files[u"notes.reg"] = {};
  folder.files[u"history_of_mine.reg"] = {};
  // Each save i lands at minute i and millisecond i, so all 55 times differ. The newest is i=54,
  // and the oldest kept is i=5 once the five saves i=0..4 are pruned.
  for (int i = 0; i < 55; ++i) RecordHistory(folder, kSections, Ascii, At(i % 60, i), false, true);
  const std::vector<HistoryEntry> entries = ListHistory(folder);
  ASSERT_EQ(entries.size(), kHistoryLength);
  EXPECT_EQ(entries.front().time, At(54, 54));
  EXPECT_EQ(entries.back().time, At(5, 5));
  // Names that do not parse as history names survive pruning, even one that begins with history_.
  EXPECT_TRUE(folder.files.contains(u"notes.reg"));
  EXPECT_TRUE(folder.files.contains(u"history_of_mine.reg"));
  EXPECT_EQ(folder.files.size(), kHistoryLength + 2);
}

TEST(SaveHistoryTest, AFileIsNeverOverwrittenWhateverTheClockSays) {
  MemoryFolder folder;
  // Three saves in the last millisecond of a second, one of another scope.
  std::vector<std::u16string> names;
  // All three saves share 06:01:30.999. The system save differs by its scope, but the two user
  // saves need different names.
  for (const bool system : {false, true, false}) names.push_back(RecordHistory(folder, kSections, Ascii, At(1, 999), system, true));
  // The clock set back onto a time already used.
  RecordHistory(folder, kSections, Ascii, At(3), false, true);
  names.push_back(RecordHistory(folder, kSections, Ascii, At(1, 999), false, true));
  EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(folder.files.size(), 5u);
  std::vector<std::u16string> listed;
  for (const HistoryEntry& entry : ListHistory(folder)) listed.push_back(entry.fileName);
  // The 06:03 file lists first, then the four same-time files in the reverse of the order they
  // were recorded.
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"history_2026-12-13_06-03-30-000Z_user.reg", names[3], names[2],
                                                 names[1], names[0]}));

  // Another instance made the chosen name after this one listed the folder.
  const std::u16string theirs = HistoryFileName(At(7), false, true);
  // The file is created behind the folder's listing, so RecordHistory's chosen name fails in
  // Create. The test expects another name to be used and the 't' byte to stay.
  folder.files[theirs] = {'t'};
  folder.unlisted.insert(theirs);
  const std::u16string mine = RecordHistory(folder, kSections, Ascii, At(7), false, true);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(folder.files[theirs], std::vector<std::uint8_t>{'t'});
  EXPECT_TRUE(ParseHistoryFileName(mine));
}

TEST(SaveHistoryTest, AFailedWriteThrowsAndDeletesNothing) {
  MemoryFolder folder;
  // Fifty saves fill the history exactly, so the next successful save would prune the oldest file.
  for (int i = 0; i < 50; ++i) RecordHistory(folder, kSections, Ascii, At(i), false, true);
  folder.failWrites = true;
  EXPECT_THROW(RecordHistory(folder, kSections, Ascii, At(59), false, true), std::runtime_error);
  // The count stays at 50, so a write that throws prunes nothing.
  EXPECT_EQ(folder.files.size(), 50u);
}

TEST(SaveHistoryTest, AFileThatCannotBeDeletedStaysAndTheWriteCounts) {
  MemoryFolder folder;
  for (int i = 0; i < 50; ++i) RecordHistory(folder, kSections, Ascii, At(i), false, true);
  const std::u16string oldest = ListHistory(folder).back().fileName;
  folder.locked.insert(oldest);
  // Removing the locked oldest file throws inside RecordHistory, and the test expects the save to
  // succeed anyway, leaving 51 files.
  RecordHistory(folder, kSections, Ascii, At(59), false, true);
  EXPECT_TRUE(folder.files.contains(oldest));
  EXPECT_EQ(folder.files.size(), 51u);
  folder.locked.clear();
  // With the lock gone, this save brings the count to 52 and pruning removes two files to get back
  // to 50.
  RecordHistory(folder, kSections, Ascii, At(59, 1), false, true);
  EXPECT_EQ(folder.files.size(), 50u);
}

}  // namespace
}  // namespace zelkora
