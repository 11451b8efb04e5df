// The registry editor's exports read by our reader: every value comes back
// as the registry holds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScratchKey.h"
#include "platform/AnsiText.h"
#include "platform/FileRead.h"
#include "platform/WideText.h"
#include "system/RegScriptReader.h"

namespace zelkora::platform {
namespace {

class RegScriptExportTest : public ScratchKeyTest {
 protected:
  // Writes the given values into the scratch key exactly as listed.
  void Store(const std::vector<RawValue>& values) { StoreRawValues(Key().Handle(), values); }

  // The key as the registry editor exports it.
  std::vector<std::uint8_t> Export() {
    wchar_t folder[MAX_PATH + 1] = {};
    EXPECT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    // The process id in the file name keeps parallel runs from sharing one export file.
    const std::wstring file = folder + std::wstring(L"zelkora-export-") + std::to_wstring(GetCurrentProcessId()) + L".reg";
    std::wstring command = L"regedit.exe /e \"" + file + L"\" \"HKEY_CURRENT_USER\\" + Path() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may modify its command line, so it gets the string's own writable buffer.
    // Both paths are quoted in case they hold spaces.
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Waits at most a minute, and the file is read only after regedit has exited.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::vector<std::uint8_t> bytes = ReadWholeFile(ToUtf16(file));
    DeleteFileW(file.c_str());
    return bytes;
  }

  // Returns the key's values as RegKey reads them, with names converted to UTF-16 so they compare
  // directly with the reader's RegValue entries.
  std::vector<RegValue> Stored() {
    std::vector<RegKey::Value> raw;
    EXPECT_EQ(Key().ReadValues(raw), ERROR_SUCCESS);
    std::vector<RegValue> values;
    for (const RegKey::Value& value : raw) values.push_back({ToUtf16(value.name), value.type, value.data});
    return values;
  }
};

// Both lists are sorted by name, since the export and the registry need not list values in the
// same order.
bool ByName(const RegValue& a, const RegValue& b) { return a.name < b.name; }

TEST_F(RegScriptExportTest, EveryValueOfAnExportReadsBackAsStored) {
  // The values stress the export: the unnamed default, quotes and backslashes in names and data,
  // an empty string, 30,000-unit strings, non-Latin and supplementary-plane text, expandable and
  // multi-string data, integers, binary and empty binary data, REG_NONE with bytes, and a type
  // number outside the named ones.
  Store({
      {L"", REG_SZ, Text(L"default")},
      {L"Plain", REG_SZ, Text(L"C:\\Tools;\"C:\\Program Files\\x\"\\")},
      {L"Quote\"And\\Slash", REG_SZ, Text(L"\\\\server\\share\"")},
      {L"Empty", REG_SZ, Text(L"")},
      {L"Long", REG_SZ, Text(std::wstring(30000, L'x'))},
      {L"\u4e2d\u6587", REG_SZ, Text(L"\u0141\u00f3d\u017a \U0001F600")},
      {L"TEMP", REG_EXPAND_SZ, Text(L"%USERPROFILE%\\Temp\u00e9\u4e2d")},
      {L"LongExpand", REG_EXPAND_SZ, Text(std::wstring(30000, L'%'))},
      {L"Multi", REG_MULTI_SZ, Utf16(std::wstring(L"one\0\u4e2d\0\0", 7))},
      {L"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {L"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
      {L"Binary", REG_BINARY, std::vector<BYTE>(100, 0x5A)},
      {L"EmptyBinary", REG_BINARY, {}},
      {L"None", REG_NONE, {9, 8}},
      {L"OtherType", 0x100, {1}},
  });
  // The reader must recognise the export and report no malformed lines and no problems.
  const RegScriptContent content = ReadRegScript(Export(), FromAnsi);
  ASSERT_TRUE(content.recognised);
  EXPECT_TRUE(content.malformed.empty()) << std::string(content.malformed.begin(), content.malformed.end());
  for (const std::u16string& problem : content.problems) {
    std::string narrow;
    // Each problem is printed with non-ASCII units replaced by ?, because the failure message is
    // narrow text.
    for (const char16_t unit : problem) narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    ADD_FAILURE() << narrow;
  }
  // Picks the section whose key is the scratch key's full name.
  const auto section = std::find_if(content.sections.begin(), content.sections.end(), [&](const RegScriptSection& s) {
    return s.key == u"HKEY_CURRENT_USER\\" + ToUtf16(Path());
  });
  ASSERT_NE(section, content.sections.end());
  std::vector<RegValue> read = section->values;
  std::vector<RegValue> stored = Stored();
  std::sort(read.begin(), read.end(), ByName);
  std::sort(stored.begin(), stored.end(), ByName);
  ASSERT_EQ(read.size(), stored.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Each value read from the file must equal the stored value at the same sorted position.
    EXPECT_TRUE(read[i] == stored[i]) << "value " << i << " of type " << stored[i].type;
  }
}

}  // namespace
}  // namespace zelkora::platform
