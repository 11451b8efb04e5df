/*
 * Exercises RegKey and the hive helpers against a scratch key under HKEY_CURRENT_USER, reached
 * through Path() and Key() from ScratchKeyTest. Many values are planted with RegSetValueExW
 * through SetRawValue, so RegKey's readers meet data they did not write: missing terminators, odd
 * byte counts and non-text types. The tests cover opening with fallback access, listing names,
 * reading whole values, text and DWORD round trips, case-insensitive names, and deleting trees.
 * They also load a saved hive under HKEY_USERS, with the backup and restore privileges that
 * EnablePrivilege turns on.
 */
#include "platform/RegKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <cstdint>
#include <vector>

#include "ScratchKey.h"

namespace zelkora::platform {
namespace {

using ::testing::UnorderedElementsAre;
using RegKeyTest = ScratchKeyTest;

// Writes the bytes as they are: no terminating NUL added.
void SetRawValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  // ASSERT_EQ needs a void function. On failure it returns from this helper only, and the calling
  // test goes on.
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

TEST_F(RegKeyTest, OpensCreatesAndCloses) {
  const std::wstring child = Path() + L"\\a\\b";
  RegKey created;
  // Create and Open accept a leading backslash on the subkey path, while OpenForRead is given the
  // path without one.
  ASSERT_EQ(created.Create(HKEY_CURRENT_USER, L"\\" + child, KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_TRUE(created.Valid());

  // Moving transfers the handle and leaves the source invalid. Close then invalidates the target.
  RegKey moved = std::move(created);
  EXPECT_FALSE(created.Valid());
  moved.Close();
  EXPECT_FALSE(moved.Valid());

  RegKey read;
  ASSERT_EQ(read.OpenForRead(HKEY_CURRENT_USER, child), ERROR_SUCCESS);
  // When full read rights are available, OpenForRead reports exactly KEY_READ.
  EXPECT_EQ(read.Access(), REGSAM{KEY_READ});
  RegKey full;
  EXPECT_EQ(full.Open(HKEY_CURRENT_USER, L"\\" + child, KEY_ALL_ACCESS | KEY_WOW64_64KEY), ERROR_SUCCESS);

  RegKey missing;
  EXPECT_EQ(missing.OpenForRead(HKEY_CURRENT_USER, Path() + L"\\nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(missing.Valid());
  // A path with an embedded NUL is refused with ERROR_INVALID_PARAMETER instead of being opened as
  // its first part.
  EXPECT_EQ(missing.Open(HKEY_CURRENT_USER, std::wstring(L"a\0b", 3), KEY_READ), ERROR_INVALID_PARAMETER);
}

// A key whose access list grants less than KEY_READ still opens for reading,
// with the most its access list allows.
TEST_F(RegKeyTest, ReadAccessFallsBack) {
  struct Case {
    const wchar_t* sddl;
    REGSAM expected;
  };
  // Each DACL grants Everyone only the mask in the text, and the expected access is that same set.
  // 0x9 is KEY_QUERY_VALUE plus KEY_ENUMERATE_SUB_KEYS, and 0x1 is KEY_QUERY_VALUE alone.
  for (const Case& c : {Case{L"D:P(A;;0x0009;;;WD)", KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS},
                        Case{L"D:P(A;;0x0001;;;WD)", KEY_QUERY_VALUE}}) {
    RegKey locked;
    ASSERT_EQ(locked.Create(Key().Handle(), L"locked", KEY_ALL_ACCESS), ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &descriptor, nullptr));
    ASSERT_EQ(RegSetKeySecurity(locked.Handle(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    LocalFree(descriptor);

    RegKey read;
    EXPECT_EQ(read.OpenForRead(Key().Handle(), L"locked"), ERROR_SUCCESS) << c.sddl;
    EXPECT_EQ(read.Access(), c.expected) << c.sddl;

    // The creating handle still holds full access: open the key up again.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KA;;;WD)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    // Without this, the second pass's Create of the same key with KEY_ALL_ACCESS would be denied.
    EXPECT_EQ(RegSetKeySecurity(locked.Handle(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    LocalFree(descriptor);
  }
}

// The order is the system's own: Windows lists values in the order they were
// added, Wine sorts them by name; both sort subkeys, folding case differently.
TEST_F(RegKeyTest, ListsEveryName) {
  // A 5000-character name and the unnamed default value check names at both size extremes. The
  // value Alpha and the subkey Alpha show that the two name lists are kept apart.
  const std::wstring longName(5000, L'n');
  for (const std::wstring& name : {std::wstring(L"zeta"), std::wstring(L"Alpha"), longName, std::wstring()}) {
    ASSERT_EQ(Key().WriteText(name, L"x", REG_SZ), ERROR_SUCCESS);
  }
  for (const wchar_t* name : {L"beta", L"_under", L"Alpha"}) {
    RegKey child;
    ASSERT_EQ(child.Create(Key().Handle(), name, KEY_ALL_ACCESS), ERROR_SUCCESS);
  }

  std::vector<std::wstring> values;
  ASSERT_EQ(Key().ValueNames(values), ERROR_SUCCESS);
  EXPECT_THAT(values, UnorderedElementsAre(L"zeta", L"Alpha", longName, L""));
  std::vector<std::wstring> subkeys;
  ASSERT_EQ(Key().SubkeyNames(subkeys), ERROR_SUCCESS);
  EXPECT_THAT(subkeys, UnorderedElementsAre(L"Alpha", L"beta", L"_under"));
}

// Every value as stored, in one pass: names of any length, any type, the
// exact bytes (no terminator added or dropped), large data.
TEST_F(RegKeyTest, ReadsEveryValueWithItsTypeAndBytes) {
  // The binary value of 1 << 20 = 1,048,576 bytes and the 3000-character name must come back whole
  // from one call. The REG_SZ value odd holds three bytes with a NUL in the middle and must not be
  // trimmed or padded.
  const std::wstring longName(3000, L'v');
  const std::vector<BYTE> large(1 << 20, 0x5A);
  const BYTE odd[] = {'a', 0, 'b'};
  const DWORD number = 7;
  SetRawValue(Key().Handle(), L"odd", REG_SZ, odd, sizeof(odd));
  SetRawValue(Key().Handle(), L"", REG_NONE, nullptr, 0);
  SetRawValue(Key().Handle(), longName.c_str(), REG_DWORD, &number, sizeof(number));
  SetRawValue(Key().Handle(), L"large", REG_BINARY, large.data(), static_cast<DWORD>(large.size()));

  std::vector<RegKey::Value> values;
  ASSERT_EQ(Key().ReadValues(values), ERROR_SUCCESS);
  ASSERT_EQ(values.size(), 4u);
  // Values are matched by name because their order is up to the system. The last branch expects
  // large.
  for (const RegKey::Value& value : values) {
    if (value.name == L"odd") {
      EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
      EXPECT_EQ(value.data, std::vector<BYTE>(odd, odd + sizeof(odd)));
    } else if (value.name.empty()) {
      EXPECT_EQ(value.type, static_cast<DWORD>(REG_NONE));
      EXPECT_TRUE(value.data.empty());
    } else if (value.name == longName) {
      EXPECT_EQ(value.data.size(), sizeof(number));
    } else {
      EXPECT_EQ(value.name, L"large");
      EXPECT_EQ(value.data, large);
    }
  }
}

TEST_F(RegKeyTest, TextRoundTrips) {
  struct Case {
    const wchar_t* name;
    std::wstring text;
    DWORD type;
  };
  const Case cases[] = {
      {L"plain", L"C:\\Tools;%SystemRoot%", REG_SZ},
      {L"expand", L"%USERPROFILE%\\\U0001F600\u00E9", REG_EXPAND_SZ},
      {L"empty", L"", REG_SZ},
      {L"long", std::wstring(100000, L'x') + L"end", REG_EXPAND_SZ},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Key().WriteText(c.name, c.text, c.type), ERROR_SUCCESS) << c.name;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(Key().Handle(), c.name, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // The stored size counts the terminating NUL. For example, plain has 21 characters, so the
    // size is 22 × 2 = 44 bytes. The emoji in expand counts as two units.
    EXPECT_EQ(size, (c.text.size() + 1) * sizeof(wchar_t)) << c.name << ": the NUL is stored";

    std::wstring read;
    ASSERT_EQ(Key().ReadText(c.name, read), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(read, c.text) << c.name;
    DWORD type = REG_NONE;
    // ReadValueType keeps REG_SZ and REG_EXPAND_SZ apart, which shows that WriteText stored the
    // requested type.
    ASSERT_EQ(Key().ReadValueType(c.name, type), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// Data written by others need not end in a NUL, nor hold whole code units.
TEST_F(RegKeyTest, ReadsTextAsStoredByOthers) {
  // bare has three units and no NUL. odd has five bytes: two whole units and half of a third.
  SetRawValue(Key().Handle(), L"bare", REG_SZ, L"abc", 3 * sizeof(wchar_t));
  SetRawValue(Key().Handle(), L"odd", REG_EXPAND_SZ, L"abc", 5);
  SetRawValue(Key().Handle(), L"embedded", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
  SetRawValue(Key().Handle(), L"nothing", REG_SZ, L"", 0);
  const std::wstring longBare(70000, L'y');
  SetRawValue(Key().Handle(), L"longBare", REG_SZ, longBare.data(), static_cast<DWORD>(longBare.size() * 2));

  struct Case {
    const wchar_t* name;
    std::wstring expected;
  };
  // The expected texts: the half unit is dropped, giving ab; reading stops at the first embedded
  // NUL; zero bytes give an empty text that replaces "untouched"; and 70,000 units with no NUL
  // come back in full.
  for (const Case& c : {Case{L"bare", L"abc"}, Case{L"odd", L"ab"}, Case{L"embedded", L"ab"},
                        Case{L"nothing", L""}, Case{L"longBare", longBare}}) {
    std::wstring read = L"untouched";
    EXPECT_EQ(Key().ReadText(c.name, read), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(read, c.expected) << c.name;
  }
}

TEST_F(RegKeyTest, OtherTypesAreReportedAndNotReadAsText) {
  const DWORD number = 0x12345678;
  SetRawValue(Key().Handle(), L"dword", REG_DWORD, &number, sizeof(number));
  SetRawValue(Key().Handle(), L"multi", REG_MULTI_SZ, L"a\0b\0", 5 * sizeof(wchar_t));
  const std::uint8_t bytes[] = {1, 2, 3};
  SetRawValue(Key().Handle(), L"binary", REG_BINARY, bytes, sizeof(bytes));

  struct Case {
    const wchar_t* name;
    DWORD type;
  };
  for (const Case& c : {Case{L"dword", REG_DWORD}, Case{L"multi", REG_MULTI_SZ}, Case{L"binary", REG_BINARY}}) {
    DWORD type = REG_NONE;
    ASSERT_EQ(Key().ReadValueType(c.name, type), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    std::wstring text = L"untouched";
    // Only REG_SZ and REG_EXPAND_SZ read as text. Any other type gives ERROR_UNSUPPORTED_TYPE and
    // leaves the output untouched, just as ReadDword does below for a binary or missing value.
    EXPECT_EQ(Key().ReadText(c.name, text), ERROR_UNSUPPORTED_TYPE) << c.name;
    EXPECT_EQ(text, L"untouched") << c.name;
  }
  DWORD value = 7;
  EXPECT_EQ(Key().ReadDword(L"binary", value), ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(Key().ReadDword(L"missing", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, 7u);
  ASSERT_EQ(Key().ReadDword(L"dword", value), ERROR_SUCCESS);
  EXPECT_EQ(value, number);

  // 0xFFFFFFFF, the largest DWORD, round trips unchanged. It is the same bit pattern the options
  // store writes for a left of -1.
  ASSERT_EQ(Key().WriteDword(L"written", 0xFFFFFFFF), ERROR_SUCCESS);
  ASSERT_EQ(Key().ReadDword(L"written", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST_F(RegKeyTest, DeletesValuesAndKeyTrees) {
  ASSERT_EQ(Key().WriteText(L"gone", L"x", REG_SZ), ERROR_SUCCESS);
  // Value names are matched without regard to case, so GONE deletes gone, and a second delete
  // finds nothing.
  ASSERT_EQ(Key().DeleteValue(L"GONE"), ERROR_SUCCESS);
  DWORD type = REG_NONE;
  EXPECT_EQ(Key().ReadValueType(L"gone", type), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Key().DeleteValue(L"gone"), ERROR_FILE_NOT_FOUND);

  const std::wstring tree = Path() + L"\\tree";
  {
    RegKey deep;
    ASSERT_EQ(deep.Create(HKEY_CURRENT_USER, tree + L"\\a\\b", KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(deep.WriteText(L"v", L"x", REG_SZ), ERROR_SUCCESS);
    RegKey sibling;
    ASSERT_EQ(sibling.Create(HKEY_CURRENT_USER, tree + L"\\c", KEY_ALL_ACCESS), ERROR_SUCCESS);
  }
  // DeleteRegKeyTree removes a key with nested subkeys and values, and it accepts a leading
  // backslash. It reports ERROR_FILE_NOT_FOUND for a key that is already gone and refuses a path
  // naming only the root with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(DeleteRegKeyTree(HKEY_CURRENT_USER, L"\\" + tree), ERROR_SUCCESS);
  RegKey reopened;
  EXPECT_EQ(reopened.OpenForRead(HKEY_CURRENT_USER, tree), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DeleteRegKeyTree(HKEY_CURRENT_USER, tree), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DeleteRegKeyTree(HKEY_CURRENT_USER, L"\\"), ERROR_INVALID_PARAMETER);
}

// Windows and Wine both keep the first spelling of a value name when it is
// rewritten under another case.
TEST_F(RegKeyTest, RewritingUnderAnotherCaseKeepsTheFirstSpelling) {
  ASSERT_EQ(Key().WriteText(L"Path", L"a", REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Key().WriteText(L"Other", L"b", REG_SZ), ERROR_SUCCESS);
  // The type changes to REG_EXPAND_SZ and the data to c, while the name keeps its first spelling,
  // Path. A read under path still finds it.
  ASSERT_EQ(Key().WriteText(L"PATH", L"c", REG_EXPAND_SZ), ERROR_SUCCESS);

  std::vector<std::wstring> names;
  ASSERT_EQ(Key().ValueNames(names), ERROR_SUCCESS);
  EXPECT_THAT(names, UnorderedElementsAre(L"Path", L"Other"));
  std::wstring text;
  ASSERT_EQ(Key().ReadText(L"path", text), ERROR_SUCCESS);
  EXPECT_EQ(text, L"c");
}

// AdjustTokenPrivileges succeeds even when the token lacks the privilege, and in that case it sets
// ERROR_NOT_ALL_ASSIGNED, so GetLastError is checked as well. The token is closed whether or not
// enabling worked.
bool EnablePrivilege(const wchar_t* name) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  const bool enabled = LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid) &&
                       AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                       GetLastError() == ERROR_SUCCESS;
  CloseHandle(token);
  return enabled;
}

// GetTempPathW's returned length excludes the NUL, and the folder ends in a backslash, so the stem
// is appended as it is.
std::wstring TempFileName(const std::wstring& stem) {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder, length) + stem;
}

// A hive saved from a scratch key loads under HKEY_USERS with its values.
TEST_F(RegKeyTest, LoadsAndUnloadsAHive) {
  // RegSaveKeyW needs the backup privilege, and loading or unloading a hive needs the restore
  // privilege.
  ASSERT_TRUE(EnablePrivilege(SE_BACKUP_NAME));
  ASSERT_TRUE(EnablePrivilege(SE_RESTORE_NAME));
  ASSERT_EQ(Key().WriteText(L"PATH", L"C:\\Hive", REG_EXPAND_SZ), ERROR_SUCCESS);
  const std::wstring name = L"ZelkoraTestHive" + std::to_wstring(GetCurrentProcessId());
  const std::wstring file = TempFileName(name + L".dat");
  // RegSaveKeyW fails when the file exists, so any leftover file is removed first.
  DeleteFileW(file.c_str());
  ASSERT_EQ(RegSaveKeyW(Key().Handle(), file.c_str(), nullptr), ERROR_SUCCESS);

  ASSERT_EQ(LoadUserHive(name, file), ERROR_SUCCESS);
  {
    // The scope closes this handle into the hive before UnloadUserHive runs, because a hive with
    // open keys cannot be unloaded.
    RegKey loaded;
    ASSERT_EQ(loaded.OpenForRead(HKEY_USERS, L"\\" + name), ERROR_SUCCESS);
    std::wstring text;
    EXPECT_EQ(loaded.ReadText(L"PATH", text), ERROR_SUCCESS);
    EXPECT_EQ(text, L"C:\\Hive");
  }
  EXPECT_EQ(UnloadUserHive(name), ERROR_SUCCESS);
  RegKey unloaded;
  EXPECT_EQ(unloaded.OpenForRead(HKEY_USERS, name), ERROR_FILE_NOT_FOUND);
  DeleteFileW(file.c_str());

  // Loading a file that does not exist fails and mounts nothing under the name.
  EXPECT_NE(LoadUserHive(name, TempFileName(L"ZelkoraNoSuchHive.dat")), ERROR_SUCCESS);
  EXPECT_EQ(unloaded.OpenForRead(HKEY_USERS, name), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace zelkora::platform
