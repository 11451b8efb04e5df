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
  // Lower-case hex, blanks around items, folded lists, a list ending in a
  // comma, a text on an unterminated last line, and the escapes the
  // registry editor of Wine writes.
  const RegScriptContent content = ReadAnsi(
      "\r\nREGEDIT4  \r\n\r\n"
      "[HKEY_CURRENT_USER\\Environment]\r\n"
      "\"Folded\"=hex(2):41,\\\r\n"
      "  42,\\\n"
      "  00\r\n"
      "\"Spaced\" = hex(7): 61 , 00 ,00\r\n"
      "@=dword:0000ff\r\n"
      "\"Comma\"=hex:de,AD,\r\n"
      "\"Escapes\"=\"a\\nb\\rc\\0d\\\\\\\"\"");
  ASSERT_TRUE(content.recognised);
  EXPECT_TRUE(content.problems.empty());
  ASSERT_EQ(content.sections.size(), 1u);
  const std::vector<RegValue> expected{
      {u"Folded", RegType::ExpandString, Utf16Bytes(std::u16string(u"AB\0", 3))},
      {u"Spaced", RegType::MultiString, Utf16Bytes(std::u16string(u"a\0\0", 3))},
      {u"", RegType::Dword, {0xFF, 0, 0, 0}},
      {u"Comma", RegType::Binary, {0xDE, 0xAD}},
      {u"Escapes", RegType::String, EncodeRegText(std::u16string(u"a\nb\rc\0d\\\"", 9))},
  };
  EXPECT_EQ(content.sections[0].values, expected);
}

// Deleting a key or a value is left out, named, and the rest is read.
TEST(RegScriptReaderTest, DeletionsAreLeftOutAndNamed) {
  const RegScriptContent content = ReadAnsi(
      "Windows Registry Editor Version 5.00\r\n"
      "[-HKEY_CURRENT_USER\\Gone]\r\n"  // 2
      "[HKEY_CURRENT_USER\\Environment]\r\n"
      "\"Deleted\"=-\r\n"  // 4
      "\"Good\"=\"kept\"\r\n");
  ASSERT_TRUE(content.recognised);
  EXPECT_TRUE(content.malformed.empty());
  ASSERT_EQ(content.sections.size(), 1u);
  EXPECT_EQ(content.sections[0].values, (std::vector<RegValue>{{u"Good", RegType::String, EncodeRegText(u"kept")}}));
  std::vector<std::u16string> lines;
  for (const std::u16string& problem : content.problems) lines.push_back(problem.substr(0, problem.find(u':')));
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"Line 2", u"Line 4"}));
  EXPECT_EQ(content.unreadValues, (std::vector<RegScriptContent::UnreadValue>{{0, u"Deleted"}}));
}

// A malformed line, or an end that cuts a value, refuses the whole script:
// none of it is taken, and the message names the line.
TEST(RegScriptReaderTest, AMalformedOrCutScriptIsRefusedWhole) {
  const std::string head =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Environment]\r\n\"TEMP\"=\"C:\\\\t\"\r\n";  // lines 1 to 4
  const std::string path = "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n  43,3a,5c,62,00\r\n";  // 5 and 6
  struct Case {
    std::string text;
    std::u16string line;
  };
  const Case cases[] = {
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n", u"Line 5: "},  // a continuation at the end
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\", u"Line 5: "},
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n\r\n\"X\"=\"1\"\r\n", u"Line 5: "},  // ... onto a blank line
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n  43,3a,5c,6", u"Line 6: "},        // half a byte
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n  43,3a,", u"Line 6: "},           // ends after a comma
      {head + "\"Path\"=hex(2):43,3a,5c,61,3b,\\\r\n  43,3a", u"Line 6: "},            // no line break
      {head + "\"Word\"=dword:0000", u"Line 5: "},
      {head + "\"Half\"=hex:4,00\r\n" + path, u"Line 5: "},
      {head + path + "garbage\r\n", u"Line 7: "},
      {head + path + "\"Open\r\n", u"Line 7: "},
      {head + path + "\"Bad\"=\"x\\q\"\r\n", u"Line 7: "},
      {head + path + "\"Word\"=dword:123456789\r\n", u"Line 7: "},
      {head + path + "\"Type\"=hex(zz):00\r\n", u"Line 7: "},
      {head + path + "\"Kind\"=str:x\r\n", u"Line 7: "},
      {head + path + "[HKEY_CURRENT_USER\\Environment\r\n", u"Line 7: "},
      {"REGEDIT4\r\n\"Orphan\"=\"before any key\"\r\n" + head.substr(10), u"Line 2: "},
  };
  for (const Case& test : cases) {
    const RegScriptContent content = ReadAnsi(test.text);
    EXPECT_TRUE(content.recognised) << test.text;
    EXPECT_EQ(content.malformed.substr(0, test.line.size()), test.line) << test.text;
    EXPECT_TRUE(content.sections.empty() && content.problems.empty() && content.unreadValues.empty()) << test.text;
  }
  // Whole, the same script is taken.
  EXPECT_TRUE(ReadAnsi(head + path).malformed.empty());

  // A Unicode file cut inside a character.
  std::vector<std::uint8_t> unicode{0xFF, 0xFE};
  for (const char16_t unit : std::u16string(u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Environment]\r\n\"A\"=\"1\"\r\n")) {
    unicode.push_back(static_cast<std::uint8_t>(unit));
    unicode.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  EXPECT_TRUE(ReadRegScript(unicode, FromLatin1).malformed.empty());
  unicode.push_back('"');
  const RegScriptContent cut = ReadRegScript(unicode, FromLatin1);
  EXPECT_FALSE(cut.malformed.empty());
  EXPECT_TRUE(cut.sections.empty());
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
