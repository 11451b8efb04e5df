#include "platform/FileSystemWin.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aids/Completion.h"
#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

// A folder of our own under the temp folder, with a long-named folder and
// a file in it; removed again at the end.
class FileSystemWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    root_ = ToUtf16(std::wstring(temp, length)) + u"zelkora-fs-" +
            ToUtf16(std::to_wstring(GetCurrentProcessId())) + u"-" + ToUtf16(std::to_wstring(GetTickCount64()));
    longFolder_ = root_ + u"\\A Long Folder Name";
    file_ = longFolder_ + u"\\Some Document.txt";
    ASSERT_TRUE(CreateDirectoryW(Wide(root_), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Wide(longFolder_), nullptr));
    const HANDLE file = CreateFileW(Wide(file_), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }

  void TearDown() override {
    DeleteFileW(Wide(file_));
    RemoveDirectoryW(Wide(longFolder_));
    RemoveDirectoryW(Wide(root_));
  }

  static const wchar_t* Wide(const std::u16string& text) { return AsWide(text.c_str()); }

  WinFileSystem fs_;
  std::u16string root_;
  std::u16string longFolder_;
  std::u16string file_;
};

TEST_F(FileSystemWinTest, PathExistsSearchesTheDirectory) {
  struct Case {
    std::u16string path;
    bool exists;
  };
  const Case cases[] = {
      {file_, true},
      {longFolder_, true},
      {longFolder_ + u"\\*.txt", true},
      {longFolder_ + u"\\*.exe", false},
      {root_ + u"\\A Long*", true},
      {longFolder_ + u"\\", false},  // a search for a folder's contents by name finds nothing
      {u"C:\\", false},
      {root_ + u"\\missing", false},
      {u"", false},
      {file_ + u'\0' + u"x", false},  // a NUL inside names nothing
  };
  for (const Case& c : cases) EXPECT_EQ(fs_.PathExists(c.path), c.exists) << testing::PrintToString(c.path);
  EXPECT_TRUE(PathExists(file_));
}

TEST_F(FileSystemWinTest, DirectoryExistsOnlyForFolders) {
  EXPECT_TRUE(fs_.DirectoryExists(longFolder_));
  EXPECT_TRUE(fs_.DirectoryExists(longFolder_ + u"\\"));
  EXPECT_TRUE(fs_.DirectoryExists(u"C:\\"));
  EXPECT_FALSE(fs_.DirectoryExists(file_));
  EXPECT_FALSE(fs_.DirectoryExists(root_ + u"\\missing"));
  EXPECT_FALSE(fs_.DirectoryExists(longFolder_ + u'\0'));
}

TEST_F(FileSystemWinTest, ShortAndLongPathsRoundTrip) {
  const std::u16string missing = root_ + u"\\No Such Folder\\x";
  EXPECT_EQ(fs_.GetShortPath(missing), missing);

  for (const std::u16string& path : {longFolder_, file_}) {
    const std::u16string shortPath = fs_.GetShortPath(path);
    EXPECT_EQ(GetShortPath(path), shortPath);
    EXPECT_EQ(fs_.GetLongPath(shortPath), path);
    EXPECT_EQ(GetLongPath(shortPath), path);
  }
  // Wine makes 8.3 names for long ones; the long name is what comes back.
  const std::u16string shortFolder = fs_.GetShortPath(longFolder_);
  EXPECT_EQ(shortFolder.find(u"A Long Folder Name"), std::u16string::npos) << testing::PrintToString(shortFolder);
  EXPECT_EQ(fs_.GetLongPath(shortFolder + u"\\"), longFolder_ + u"\\");
  EXPECT_EQ(fs_.GetLongPath(shortFolder + u"\\NoSuch\\X"), longFolder_ + u"\\NoSuch\\X");
  EXPECT_EQ(fs_.GetLongPath(shortFolder + u"\\*.txt"), file_);
  EXPECT_EQ(fs_.GetLongPath(u"C:"), u"C:");
  EXPECT_EQ(fs_.GetLongPath(u"C:\\"), u"C:\\");

  // The drive keeps the case it was written in; the components take the
  // names on disk.
  std::u16string lower = shortFolder;
  for (auto& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  const std::u16string expected = u"c:" + longFolder_.substr(2);
  ASSERT_EQ(lower.substr(0, 2), u"c:");
  EXPECT_EQ(fs_.GetLongPath(lower), expected);
}

// A search for "x\." or "x\.." finds the folder it lands in; its name must
// not take the place of the dots, or a valid path turns into a wrong one.
TEST_F(FileSystemWinTest, LongPathKeepsDotComponentsAsWritten) {
  const std::u16string shortFolder = fs_.GetShortPath(longFolder_);
  const std::u16string shortFile = fs_.GetShortPath(file_);
  const std::u16string shortFileName = shortFile.substr(shortFile.rfind(u'\\') + 1);
  const std::u16string shortFolderName = shortFolder.substr(shortFolder.rfind(u'\\') + 1);
  const std::u16string fileName = file_.substr(file_.rfind(u'\\') + 1);
  const std::u16string windows = fs_.GetLongPath(u"C:\\windows");
  const std::u16string system32 = fs_.GetLongPath(u"C:\\windows\\system32");
  struct Case {
    std::u16string path;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"C:\\windows\\.\\system32", windows + u"\\.\\" + system32.substr(windows.size() + 1)},
      {u"C:\\windows\\system32\\..", system32 + u"\\.."},
      {shortFolder + u"\\.", longFolder_ + u"\\."},
      {shortFolder + u"\\.\\" + shortFileName, longFolder_ + u"\\.\\" + fileName},
      {shortFolder + u"\\..\\" + shortFolderName + u"\\", longFolder_ + u"\\..\\A Long Folder Name\\"},
      {shortFolder + u"\\..\\..\\.", longFolder_ + u"\\..\\..\\."},
  };
  for (const Case& c : cases) EXPECT_EQ(fs_.GetLongPath(c.path), c.expected) << testing::PrintToString(c.path);
}

// The mode is the calling thread's: a search on another thread probes beside
// validation without either switching the other's mode.
TEST(ErrorMode, NestedGuardsRestoreTheOuterMode) {
  WinFileSystem fs;
  DWORD before = 0;
  SetThreadErrorMode(SEM_NOGPFAULTERRORBOX, &before);
  const UINT processMode = GetErrorMode();
  fs.EnterErrorMode();
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_FAILCRITICALERRORS));
  EXPECT_EQ(GetErrorMode(), processMode);
  {
    const ErrorModeGuard inner(fs);
    EnterErrorMode();
    EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_FAILCRITICALERRORS));
    LeaveErrorMode();
    EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_FAILCRITICALERRORS));
  }
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_FAILCRITICALERRORS));
  fs.LeaveErrorMode();
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX));
  // A leave without an enter changes nothing.
  fs.LeaveErrorMode();
  EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX));
  SetThreadErrorMode(before, nullptr);
}

TEST_F(FileSystemWinTest, PathCandidatesListHiddenEntriesButNotSystemOnes) {
  const std::u16string hidden = longFolder_ + u"\\hidden.txt";
  const std::u16string system = longFolder_ + u"\\system.txt";
  for (const auto& [path, attributes] : {std::pair{hidden, FILE_ATTRIBUTE_HIDDEN}, std::pair{system, FILE_ATTRIBUTE_SYSTEM}}) {
    const HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  std::u16string typed = longFolder_ + u"\\";
  std::replace(typed.begin(), typed.end(), u'\\', u'/');
  std::set<std::u16string> paths;
  for (const PathCandidate& candidate : PathCandidates(fs_, typed)) paths.insert(candidate.path);
  SetFileAttributesW(Wide(system), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(Wide(system));
  DeleteFileW(Wide(hidden));
  EXPECT_EQ(paths, (std::set<std::u16string>{file_, hidden}));

  const std::vector<PathCandidate> folders = PathCandidates(fs_, root_ + u"\\A Long");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].path, longFolder_);
  EXPECT_TRUE(folders[0].directory);
  EXPECT_TRUE(PathCandidates(fs_, root_ + u"\\missing\\").empty());
}

}  // namespace
}  // namespace zelkora::platform
