#include "system/RegScriptReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/ScriptCodePages.h"
#include "system/RegScript.h"

namespace zelkora {
namespace {

using testing::FromLatin1;
using testing::ToLatin1;
using testing::Utf16Bytes;

RegScriptContent ReadAnsi(std::string_view text) {
  return ReadRegScript({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, FromLatin1);
}

// Values that the old form holds exactly.
std::vector<RegValue> AnsiValues() {
  return {
      {u"", RegType::String, EncodeRegText(u"default")},
      {u"Plain", RegType::String, EncodeRegText(u"C:\\Tools;\"C:\\Program Files\\x\"\\")},
      {u"Quote\"And\\Slash", RegType::String, EncodeRegText(u"\\\\server\\share\"")},
      {u"Empty", RegType::String, EncodeRegText(u"")},
      {u"Long", RegType::String, EncodeRegText(std::u16string(30000, u'x'))},
      {u"TEMP", RegType::ExpandString, EncodeRegText(u"%USERPROFILE%\\Temp\u00e9")},
      {u"LongExpand", RegType::ExpandString, EncodeRegText(std::u16string(30000, u'%'))},
      {u"EmptyExpand", RegType::ExpandString, EncodeRegText(u"")},
      {u"Multi", RegType::MultiString, Utf16Bytes(std::u16string(u"one\0two\0\0", 9))},
      {u"Dword", RegType::Dword, {0x78, 0x56, 0x34, 0x12}},
      {u"Qword", RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"Binary", RegType::Binary, std::vector<std::uint8_t>(100, 0x5A)},
      {u"EmptyBinary", RegType::Binary, {}},
      {u"None", RegType::None, {9, 8}},
      {u"OtherType", 0x100, {1}},
      // Names that look like data, with lists long enough to fold.
      {u"x=hex", RegType::Binary, std::vector<std::uint8_t>(100, 0xA5)},
      {u"=hex(2):", RegType::ExpandString, EncodeRegText(std::u16string(40, u'e'))},
      {u"ends\\", RegType::Binary, std::vector<std::uint8_t>(60, 0x5C)},
      {u"\"=hex:", RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
}

// Values only the Unicode form holds.
std::vector<RegValue> UnicodeValues() {
  std::vector<RegValue> values = AnsiValues();
  values.push_back({u"\u4e2d\u6587", RegType::String, EncodeRegText(u"\u0141\u00f3d\u017a \U0001F600")});
  values.push_back({u"Wide\U00010400", RegType::ExpandString, EncodeRegText(u"%A%\\\u0100\U0001F600")});
  values.push_back({u"WideLong", RegType::String, EncodeRegText(std::u16string(30000, u'\u4e2d'))});
  values.push_back({u"WideMulti", RegType::MultiString, Utf16Bytes(std::u16string(u"\u4e2d\0x\0\0", 5))});
  values.push_back({u"EmbeddedNul", RegType::String, Utf16Bytes(std::u16string(u"a\0b\0", 4))});
  values.push_back({u"LineBreak", RegType::String, EncodeRegText(u"a\r\nb")});
  values.push_back({u"OddLength", RegType::ExpandString, {0x41, 0x00, 0x42}});
  // A string with NULs under a name that looks like a hex list: folded.
  values.push_back({u"=hex", RegType::String, EncodeRegText(std::u16string(u"\x01\0``\0\x01/\xee\0", 9))});
  return values;
}

TEST(RegScriptReaderTest, WhatTheWriterWritesReadsBackEqual) {
  for (const bool unicode : {false, true}) {
    const std::vector<RegScriptSection> sections{
        {u"User: Ann", u"HKEY_CURRENT_USER\\Environment", unicode ? UnicodeValues() : AnsiValues()},
        {u"System variables", u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
         {{u"Path", RegType::ExpandString, EncodeRegText(u"%SystemRoot%\\system32;C:\\bin")}}},
        {u"", u"HKEY_CURRENT_USER\\Empty", {}},
    };
    const std::vector<std::uint8_t> bytes = WriteRegScript(sections, ToLatin1);
    ASSERT_EQ(bytes[0] == 0xFF, unicode);
    const RegScriptContent content = ReadRegScript(bytes, FromLatin1);
    EXPECT_TRUE(content.recognised);
    EXPECT_TRUE(content.problems.empty()) << (content.problems.empty() ? "" : std::string(content.problems[0].begin(), content.problems[0].end()));
    ASSERT_EQ(content.sections.size(), sections.size()) << unicode;
    for (std::size_t s = 0; s < sections.size(); ++s) {
      EXPECT_EQ(content.sections[s].key, sections[s].key);
      EXPECT_EQ(content.sections[s].comment, sections[s].comment);
      ASSERT_EQ(content.sections[s].values.size(), sections[s].values.size());
      for (std::size_t v = 0; v < sections[s].values.size(); ++v) {
        EXPECT_TRUE(content.sections[s].values[v] == sections[s].values[v])
            << "unicode " << unicode << ", value " << v << " of section " << s;
      }
    }
  }
}

TEST(RegScriptReaderTest, ReadsTheRegistryEditorsOwnNotation) {
  // Lower-case hex, blanks around items, folded lists, an unterminated last
  // line, and the escapes the registry editor of Wine writes.
  const RegScriptContent content = ReadAnsi(
      "\r\nREGEDIT4  \r\n\r\n"
      "[HKEY_CURRENT_USER\\Environment]\r\n"
      "\"Folded\"=hex(2):41,\\\r\n"
      "  42,\\\n"
      "  00\r\n"
      "\"Spaced\" = hex(7): 61 , 00 ,00\r\n"
      "@=dword:0000ff\r\n"
      "\"Escapes\"=\"a\\nb\\rc\\0d\\\\\\\"\"\n"
      "\"Last\"=hex:de,AD,");
  ASSERT_TRUE(content.recognised);
  EXPECT_TRUE(content.problems.empty());
  ASSERT_EQ(content.sections.size(), 1u);
  const std::vector<RegValue> expected{
      {u"Folded", RegType::ExpandString, Utf16Bytes(std::u16string(u"AB\0", 3))},
      {u"Spaced", RegType::MultiString, Utf16Bytes(std::u16string(u"a\0\0", 3))},
      {u"", RegType::Dword, {0xFF, 0, 0, 0}},
      {u"Escapes", RegType::String, EncodeRegText(std::u16string(u"a\nb\rc\0d\\\"", 9))},
      {u"Last", RegType::Binary, {0xDE, 0xAD}},
  };
  EXPECT_EQ(content.sections[0].values, expected);
}

TEST(RegScriptReaderTest, LinesItCannotTakeAreNamedAndTheRestIsRead) {
  const RegScriptContent content = ReadAnsi(
      "Windows Registry Editor Version 5.00\r\n"
      "\"Orphan\"=\"before any key\"\r\n"   // 2
      "[-HKEY_CURRENT_USER\\Gone]\r\n"       // 3
      "[HKEY_CURRENT_USER\\Environment\r\n"  // 4
      "\"AfterBroken\"=\"x\"\r\n"          // 5
      "[HKEY_CURRENT_USER\\Environment]\r\n"
      "\"Deleted\"=-\r\n"                    // 7
      "\"Open=\"x\"\r\n"                     // 8
      "\"Bad\"=\"x\\q\"\r\n"                 // 9
      "\"Word\"=dword:123456789\r\n"         // 10
      "\"Hex\"=hex:1g\r\n"                   // 11
      "\"Type\"=hex(zz):00\r\n"              // 12
      "\"Kind\"=str:x\r\n"                   // 13
      "garbage\r\n"                          // 14
      "\"Good\"=\"kept\"\r\n");
  ASSERT_TRUE(content.recognised);
  ASSERT_EQ(content.sections.size(), 1u);
  EXPECT_EQ(content.sections[0].values, (std::vector<RegValue>{{u"Good", RegType::String, EncodeRegText(u"kept")}}));
  std::vector<std::u16string> lines;
  for (const std::u16string& problem : content.problems) lines.push_back(problem.substr(0, problem.find(u':')));
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"Line 2",  u"Line 3",  u"Line 4",  u"Line 5",  u"Line 7",
                                                u"Line 8",  u"Line 9",  u"Line 10", u"Line 11", u"Line 12",
                                                u"Line 13", u"Line 14"}));
  // The lines within a key that may have held a value, for the restore.
  using Unread = RegScriptContent::UnreadValue;
  EXPECT_EQ(content.unreadValues,
            (std::vector<Unread>{{0, u"Deleted"}, {0, u"Open="}, {0, u"Bad"}, {0, u"Word"}, {0, u"Hex"}, {0, u"Type"},
                                 {0, u"Kind"}, {0, std::nullopt}}));
}

TEST(RegScriptReaderTest, ANameWithALineBreakIsLeftOutAndTheRestReadsBack) {
  const std::vector<RegScriptSection> sections{
      {u"", u"HKEY_CURRENT_USER\\Environment",
       {{u"Before", RegType::String, EncodeRegText(u"1")},
        {u"a\nb", RegType::String, EncodeRegText(u"x")},
        {u"c\r", RegType::Binary, {1}},
        {u"After", RegType::String, EncodeRegText(u"2")}}},
  };
  std::vector<std::u16string> leftOut{u"stale"};
  const RegScriptContent content = ReadRegScript(WriteRegScript(sections, ToLatin1, &leftOut), FromLatin1);
  EXPECT_EQ(leftOut, (std::vector<std::u16string>{u"a\nb", u"c\r"}));
  EXPECT_TRUE(content.problems.empty());
  ASSERT_EQ(content.sections.size(), 1u);
  EXPECT_EQ(content.sections[0].values, (std::vector<RegValue>{sections[0].values[0], sections[0].values[3]}));
}

TEST(RegScriptReaderTest, AFileWithoutEitherHeaderIsNotTaken) {
  for (const std::string_view text : {"", "\r\n\r\n", "REGEDIT5\r\n[HKEY_CURRENT_USER\\Environment]\r\n",
                                      "[HKEY_CURRENT_USER\\Environment]\r\n\"a\"=\"b\"\r\n"}) {
    const RegScriptContent content = ReadAnsi(text);
    EXPECT_FALSE(content.recognised) << text;
    EXPECT_TRUE(content.sections.empty());
  }
}

}  // namespace
}  // namespace zelkora
