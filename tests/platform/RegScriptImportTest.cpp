// A backup written from scratch keys, the keys deleted, the file imported by
// the system's registry editor: every value must come back byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchKey.h"
#include "platform/AnsiText.h"
#include "platform/FileReplace.h"
#include "platform/RegistryWin.h"
#include "platform/WideText.h"
#include "system/Backup.h"

namespace zelkora::platform {
namespace {

// Values of every kind that can be stored exactly in the old form.
std::vector<RawValue> AnsiValues() {
  return {
      {L"", REG_SZ, Text(L"default")},
      {L"Plain", REG_SZ, Text(L"C:\\Tools;\"C:\\Program Files\\x\"\\")},
      {L"Quote\"And\\Slash", REG_SZ, Text(L"\\\\server\\share\"")},
      {L"Empty", REG_SZ, Text(L"")},
      {L"TEMP", REG_EXPAND_SZ, Text(L"%USERPROFILE%\\Temp")},
      {L"EmptyExpand", REG_EXPAND_SZ, Text(L"")},
      {L"Multi", REG_MULTI_SZ, Utf16(std::wstring(L"one\0two\0\0", 9))},
      {L"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {L"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
      {L"Binary", REG_BINARY, std::vector<BYTE>(100, 0x5A)},
      {L"EmptyBinary", REG_BINARY, {}},
      {L"None", REG_NONE, {9, 8}},
      {L"OtherType", 0x100, {1}},
  };
}

class RegScriptImportTest : public ScratchKeyTest {
 protected:
  std::wstring KeyPath(std::wstring_view part) const { return Path() + L"\\" + std::wstring(part); }

  void Store(std::wstring_view part, const std::vector<RawValue>& values) {
    RegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, KeyPath(part), KEY_ALL_ACCESS), ERROR_SUCCESS);
    StoreRawValues(key.Handle(), values);
  }

  std::vector<RegKey::Value> Read(std::wstring_view part) {
    RegKey key;
    std::vector<RegKey::Value> values;
    EXPECT_EQ(key.OpenForRead(HKEY_CURRENT_USER, KeyPath(part)), ERROR_SUCCESS);
    EXPECT_EQ(key.ReadValues(values), ERROR_SUCCESS);
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return values;
  }

  std::vector<BackupKey> Keys() const {
    std::vector<BackupKey> keys;
    for (const wchar_t* part : {L"User", L"System"}) {
      keys.push_back({RegRoot::CurrentUser, ToUtf16(KeyPath(part)), u"Section " + ToUtf16(part),
                      u"HKEY_CURRENT_USER\\" + ToUtf16(KeyPath(part))});
    }
    return keys;
  }

  // Backs up both keys, deletes them, imports the file; gives the file.
  std::vector<BYTE> BackupDeleteImport() {
    wchar_t folder[MAX_PATH + 1] = {};
    EXPECT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring file = folder + std::wstring(L"zelkora-import-") + std::to_wstring(GetCurrentProcessId()) + L".reg";
    WinRegistry registry;
    WriteWholeFile(ToUtf16(file), WriteRegScript(ReadBackupSections(registry, Keys()), ToAnsiExactly));
    for (const wchar_t* part : {L"User", L"System"}) EXPECT_EQ(DeleteRegKeyTree(HKEY_CURRENT_USER, KeyPath(part)), ERROR_SUCCESS);

    std::wstring command = L"regedit.exe /s \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    DeleteFileW(file.c_str());
    return bytes;
  }

  void ExpectRoundTrip(const std::vector<RawValue>& user, const std::vector<RawValue>& system, bool unicode) {
    Store(L"User", user);
    Store(L"System", system);
    const auto userBefore = Read(L"User");
    const auto systemBefore = Read(L"System");
    const std::vector<BYTE> file = BackupDeleteImport();
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0] == 0xFF && file[1] == 0xFE, unicode);
    for (const auto& [before, part] : {std::pair{&userBefore, L"User"}, std::pair{&systemBefore, L"System"}}) {
      const auto after = Read(part);
      ASSERT_EQ(after.size(), before->size()) << part;
      for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string name = "value " + std::to_string(i) + " of " + (part == std::wstring(L"User") ? "User" : "System");
        EXPECT_TRUE(after[i].name == (*before)[i].name) << name;
        EXPECT_EQ(after[i].type, (*before)[i].type) << name;
        EXPECT_EQ(after[i].data, (*before)[i].data) << name;
      }
    }
  }
};

TEST_F(RegScriptImportTest, EveryValueComesBackFromTheAnsiForm) {
  ExpectRoundTrip(AnsiValues(), {{L"Path", REG_EXPAND_SZ, Text(L"%SystemRoot%\\system32;C:\\bin")}}, false);
}

TEST_F(RegScriptImportTest, TextOutsideTheCodePageMakesTheUnicodeFormAndComesBack) {
  std::vector<RawValue> user = AnsiValues();
  user.push_back({L"\u4e2d\u6587", REG_SZ, Text(L"\u0141\u00f3d\u017a \u4e2d\u6587")});
  user.push_back({L"WideExpand", REG_EXPAND_SZ, Text(L"%A%\\\u0100\u4e2d")});
  user.push_back({L"WideMulti", REG_MULTI_SZ, Utf16(std::wstring(L"\u4e2d\0x\0\0", 5))});
  user.push_back({L"EmbeddedNul", REG_SZ, Utf16(std::wstring(L"a\0b\0", 4))});
  user.push_back({L"LineBreak", REG_SZ, Text(L"a\r\nb")});
  ExpectRoundTrip(user, {{L"Path", REG_EXPAND_SZ, Text(L"C:\\bin")}}, true);
}

std::wstring TempFolder(std::wstring_view name) {
  wchar_t folder[MAX_PATH + 1] = {};
  EXPECT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path = folder + std::wstring(name) + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(path.c_str(), nullptr);
  return path;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::wstring_view(found.cFileName) != L"." && std::wstring_view(found.cFileName) != L"..") {
      names.emplace_back(found.cFileName);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

TEST(FileReplaceTest, ReplacesAnExistingFileWhole) {
  const std::wstring folder = TempFolder(L"zelkora-replace-");
  const std::wstring file = folder + L"\\backup.reg";
  WriteWholeFile(ToUtf16(file), std::vector<std::uint8_t>(5000, 'x'));
  WriteWholeFile(ToUtf16(file), std::vector<std::uint8_t>{'a', 'b'});
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "ab");
  in.close();
  EXPECT_EQ(FilesIn(folder), std::vector<std::wstring>{L"backup.reg"});
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST(FileReplaceTest, AFailedWriteLeavesNoTemporaryFileAndNamesTheTarget) {
  const std::wstring folder = TempFolder(L"zelkora-fail-");
  // A folder in the target's place cannot be replaced by a file.
  const std::wstring target = folder + L"\\backup.reg";
  ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
  for (const std::wstring& path : {target, folder + L"\\no such folder\\backup.reg"}) {
    try {
      WriteWholeFile(ToUtf16(path), std::vector<std::uint8_t>{1, 2, 3});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("backup.reg"), std::string::npos) << error.what();
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::wstring>{L"backup.reg"});
  }
  RemoveDirectoryW(target.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace zelkora::platform
