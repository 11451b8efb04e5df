#include <gtest/gtest.h>

#include "doubles/MemoryRegistry.h"
#include "doubles/ScriptCodePages.h"
#include "system/Backup.h"
#include "system/RegScript.h"

namespace zelkora {
namespace {

using testing::ToLatin1;
using testing::Utf16Bytes;

std::string AnsiScript(const std::vector<RegValue>& values) {
  const RegScriptSection section{u"User: Ann", u"HKEY_CURRENT_USER\\Environment", values};
  const std::vector<std::uint8_t> bytes = WriteRegScript({&section, 1}, ToLatin1);
  return {bytes.begin(), bytes.end()};
}

// The file text of a Unicode script, without its byte order mark; empty when
// the script is not in that form.
std::u16string UnicodeScript(const std::vector<RegValue>& values) {
  const RegScriptSection section{u"User: Ann", u"HKEY_CURRENT_USER\\Environment", values};
  const std::vector<std::uint8_t> bytes = WriteRegScript({&section, 1}, ToLatin1);
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE) return {};
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

constexpr std::string_view kAnsiStart = "REGEDIT4\r\n\r\n; User: Ann\r\n[HKEY_CURRENT_USER\\Environment]\r\n";
constexpr std::u16string_view kUnicodeStart =
    u"Windows Registry Editor Version 5.00\r\n\r\n; User: Ann\r\n[HKEY_CURRENT_USER\\Environment]\r\n";

struct LineCase {
  const char* what;
  RegValue value;
  std::string line;  // in the ANSI form, without its line end
};

TEST(RegScriptTest, EachValueTypeIsWrittenInTheRegistryEditorsNotation) {
  const std::vector<LineCase> cases{
      {"string", {u"Dir", RegType::String, EncodeRegText(u"C:\\Tools")}, R"("Dir"="C:\\Tools")"},
      {"quotes in name and text", {u"a\"b", RegType::String, EncodeRegText(u"say \"hi\"\\")},
       R"("a\"b"="say \"hi\"\\")"},
      {"default value", {u"", RegType::String, EncodeRegText(u"x")}, R"(@="x")"},
      {"empty string", {u"E", RegType::String, EncodeRegText(u"")}, R"("E"="")"},
      {"latin-1 text stays ANSI", {u"\u00e9", RegType::String, EncodeRegText(u"caf\u00e9")},
       "\"\xe9\"=\"caf\xe9\""},
      {"expandable string as ANSI bytes and a NUL", {u"TEMP", RegType::ExpandString, EncodeRegText(u"%A%\\T\u00e9")},
       R"("TEMP"=hex(2):25,41,25,5C,54,E9,00)"},
      {"empty expandable string", {u"X", RegType::ExpandString, EncodeRegText(u"")}, R"("X"=hex(2):00)"},
      {"multi-string", {u"M", RegType::MultiString, Utf16Bytes(std::u16string(u"a\0bc\0\0", 6))},
       R"("M"=hex(7):61,00,62,63,00,00)"},
      {"dword", {u"D", RegType::Dword, {0x0A, 0x00, 0x01, 0xFF}}, R"("D"=dword:ff01000a)"},
      {"dword of the wrong length", {u"D", RegType::Dword, {1, 2}}, R"("D"=hex(4):01,02)"},
      {"qword", {u"Q", RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 0x80}}, R"("Q"=hex(b):01,02,03,04,05,06,07,80)"},
      {"binary", {u"B", RegType::Binary, {0xDE, 0xAD}}, R"("B"=hex:DE,AD)"},
      {"empty binary", {u"B", RegType::Binary, {}}, R"("B"=hex:)"},
      {"none", {u"N", RegType::None, {}}, R"("N"=hex(0):)"},
      {"other type", {u"O", 0x100000, {7}}, R"("O"=hex(100000):07)"},
  };
  for (const LineCase& test : cases) {
    EXPECT_EQ(AnsiScript({test.value}), std::string(kAnsiStart) + test.line + "\r\n") << test.what;
  }
}

TEST(RegScriptTest, LongByteListsAreFoldedAsTheRegistryEditorDoes) {
  const std::string script = AnsiScript({{u"B", RegType::Binary, std::vector<std::uint8_t>(60, 0xAB)}});
  const std::string body = script.substr(kAnsiStart.size());
  std::string joined;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = body.find("\r\n", start);
    const std::string line = body.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    const bool continued = !line.empty() && line.back() == '\\';
    joined += continued ? line.substr(0, line.size() - 1) : line;
    start = end + 2;
    if (continued) {
      ASSERT_EQ(body.substr(start, 2), "  ");
      start += 2;
    }
  }
  std::string expected = "\"B\"=hex:";
  for (int i = 0; i < 60; ++i) expected += i == 0 ? "AB" : ",AB";
  EXPECT_EQ(joined, expected);
  EXPECT_GE(std::count(body.begin(), body.end(), '\\'), 2);
}

struct UnicodeCase {
  const char* what;
  RegValue value;
  std::u16string line;  // in the Unicode form, without its line end
};

TEST(RegScriptTest, WhatTheAnsiCodePageCannotCarryMakesTheWholeFileUnicode) {
  const std::vector<UnicodeCase> cases{
      {"text beyond the code page", {u"P", RegType::String, EncodeRegText(u"\u0141\u00f3d\u017a")},
       u"\"P\"=\"\u0141\u00f3d\u017a\""},
      {"name beyond the code page", {u"\u4e2d", RegType::Dword, {1, 0, 0, 0}}, u"\"\u4e2d\"=dword:00000001"},
      {"expandable string as UTF-16 bytes", {u"E", RegType::ExpandString, EncodeRegText(u"%A%\u0100")},
       u"\"E\"=hex(2):25,00,41,00,25,00,00,01,00,00"},
      {"embedded NUL", {u"Z", RegType::String, Utf16Bytes(std::u16string(u"a\0b\0", 4))},
       u"\"Z\"=hex(1):61,00,00,00,62,00,00,00"},
      {"odd length", {u"O", RegType::String, {0x61, 0x00, 0x62}}, u"\"O\"=hex(1):61,00,62"},
      {"no terminating NUL", {u"T", RegType::String, Utf16Bytes(u"ab")}, u"\"T\"=hex(1):61,00,62,00"},
      {"no data at all", {u"T", RegType::String, {}}, u"\"T\"=hex(1):"},
      {"a line break", {u"L", RegType::String, EncodeRegText(u"a\r\nb")}, u"\"L\"=hex(1):61,00,0D,00,0A,00,62,00,00,00"},
      {"odd expandable string", {u"E", RegType::ExpandString, {0x41}}, u"\"E\"=hex(2):41"},
  };
  for (const UnicodeCase& test : cases) {
    const std::vector<RegValue> values{{u"Plain", RegType::ExpandString, EncodeRegText(u"")}, test.value};
    EXPECT_EQ(UnicodeScript(values), std::u16string(kUnicodeStart) + u"\"Plain\"=hex(2):00,00\r\n" + test.line + u"\r\n")
        << test.what;
  }
}

TEST(RegScriptTest, BacksUpTheRegistryNotTheTreesWithTheUserSectionFirst) {
  MemoryRegistry registry;
  registry.SetText(RegRoot::LocalMachine, EnvironmentBackupKeys(u"")[1].path, u"Path", u"C:\\Windows",
                   RegType::ExpandString);
  registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"TEMP", u"C:\\T");
  const auto sections = ReadBackupSections(registry, EnvironmentBackupKeys(u"Ann"));
  const std::vector<std::uint8_t> bytes = WriteRegScript(sections, ToLatin1);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "REGEDIT4\r\n\r\n; User: Ann\r\n[HKEY_CURRENT_USER\\Environment]\r\n\"TEMP\"=\"C:\\\\T\"\r\n"
            "\r\n; System variables\r\n"
            "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment]\r\n"
            "\"Path\"=hex(2):43,3A,5C,57,69,6E,64,6F,77,73,00\r\n");
}

TEST(RegScriptTest, AMissingKeyGivesAnEmptySectionAndAFailedListingNoBackup) {
  MemoryRegistry registry;
  const auto sections = ReadBackupSections(registry, EnvironmentBackupKeys(u"Ann"));
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_TRUE(sections[0].values.empty());
  registry.SetText(RegRoot::CurrentUser, u"\\Environment", u"A", u"1");
  registry.FailListing(RegRoot::CurrentUser, u"\\Environment");
  EXPECT_THROW(ReadBackupSections(registry, EnvironmentBackupKeys(u"Ann")), std::runtime_error);
}

TEST(RegScriptTest, ProposedNameCarriesTheDateAndTime) {
  EXPECT_EQ(BackupFileName(2024, 1, 31, 14, 23, 5), u"backup_240131_142305.reg");
  EXPECT_EQ(BackupFileName(2009, 12, 1, 0, 0, 59), u"backup_091201_000059.reg");
}

}  // namespace
}  // namespace zelkora
