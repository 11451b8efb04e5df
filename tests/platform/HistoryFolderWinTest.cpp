// The history folder on disk: made when first written, listed, pruned to
// its newest files, and a failed write reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AnsiText.h"
#include "platform/FileReplace.h"
#include "platform/HistoryFolderWin.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

std::wstring TempPath(std::wstring_view name) {
  wchar_t folder[MAX_PATH + 1] = {};
  EXPECT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  return folder + std::wstring(name) + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(folder + L"\\" + name);
      } else {
        DeleteFileW((folder + L"\\" + name).c_str());
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

const std::vector<RegScriptSection> kSections{{u"User: ann", u"HKEY_CURRENT_USER\\Environment", {}}};

TEST(HistoryFolderWin, IsMadeWhenFirstWrittenAndKeepsTheNewestOfItsOwnFiles) {
  const std::wstring root = TempPath(L"zelkora-history-");
  HistoryFolderWin folder(ToUtf16(root + L"\\Zelkora\\History"));
  EXPECT_TRUE(folder.FileNames().empty()) << "a missing folder lists nothing";

  RecordHistory(folder, kSections, ToAnsiExactly, {2026, 1, 1, 0, 0, 0, 0}, true, true);
  WriteWholeFile(folder.Path() + u"\\mine.reg", std::vector<std::uint8_t>{1});
  const int count = static_cast<int>(kHistoryLength) + 2;
  for (int i = 1; i <= count; ++i) {
    RecordHistory(folder, kSections, ToAnsiExactly, {2026, 1, 1, 0, i / 60, i % 60, 0}, false, true);
  }
  const std::vector<HistoryEntry> entries = ListHistory(folder);
  ASSERT_EQ(entries.size(), kHistoryLength);
  EXPECT_EQ(entries.front().time.second, count % 60);
  EXPECT_EQ(folder.FileNames().size(), kHistoryLength + 1);
  const std::vector<std::uint8_t> newest = folder.Read(entries.front().fileName);
  EXPECT_EQ(std::string(newest.begin(), newest.begin() + 8), "REGEDIT4");
  RemoveTree(root);
}

TEST(HistoryFolderWin, NeverOverwritesAFile) {
  const std::wstring root = TempPath(L"zelkora-history-same-");
  HistoryFolderWin folder(ToUtf16(root));
  const UtcTime last{2026, 1, 1, 0, 0, 59, 999};
  // Another instance saved in the same millisecond; a second creation of its name fails.
  ASSERT_TRUE(folder.Create(HistoryFileName(last, false, true), std::vector<std::uint8_t>{'t'}));
  EXPECT_FALSE(folder.Create(HistoryFileName(last, false, true), std::vector<std::uint8_t>{'x'}));
  const std::u16string first = RecordHistory(folder, kSections, ToAnsiExactly, last, false, true);
  const std::u16string second = RecordHistory(folder, kSections, ToAnsiExactly, last, false, true);
  EXPECT_EQ(folder.Read(HistoryFileName(last, false, true)), std::vector<std::uint8_t>{'t'});
  EXPECT_NE(first, second);
  EXPECT_EQ(ListHistory(folder).size(), 3u);
  EXPECT_EQ(ListHistory(folder).front().fileName, second);
  EXPECT_EQ(folder.FileNames().size(), 3u) << "no temporary file is left";
  RemoveTree(root);
}

TEST(HistoryFolderWin, AWriteThatFailsThrowsWithTheReason) {
  const std::wstring root = TempPath(L"zelkora-history-file-");
  // A file where the folder should be.
  WriteWholeFile(ToUtf16(root), std::vector<std::uint8_t>{1});
  HistoryFolderWin folder(ToUtf16(root + L"\\History"));
  EXPECT_THROW(RecordHistory(folder, kSections, ToAnsiExactly, {2026, 1, 1, 0, 0, 0, 0}, false, true),
               std::runtime_error);
  DeleteFileW(root.c_str());
}

}  // namespace
}  // namespace zelkora::platform
