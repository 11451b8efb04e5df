#include "model/NodeInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/ByteStream.h"

namespace zelkora {
namespace {

TEST(NodeInfo, ToggleSwitchesBetweenTheTwoStringTypes) {
  EXPECT_EQ(ToggledDataType(TRegDataType::rdExpandString), TRegDataType::rdString);
  EXPECT_EQ(ToggledDataType(ToggledDataType(TRegDataType::rdExpandString)), TRegDataType::rdExpandString);
  EXPECT_EQ(ToggledDataType(TRegDataType::rdUnknown), TRegDataType::rdString);
  EXPECT_EQ(ToggledDataType(TRegDataType::rdInteger), TRegDataType::rdString);
}

TEST(NodeInfo, VariableRecordsRoundTrip) {
  struct Case {
    std::u16string name;
    TRegDataType type;
    bool readOnly;
    bool wrongPath;
  };
  const Case cases[] = {
      {u"PATH", TRegDataType::rdExpandString, false, true},
      {u"", TRegDataType::rdString, true, false},
      {u"V\U0001F600\xD800", TRegDataType::rdString, true, true},
  };
  for (const Case& c : cases) {
    TVarData record(c.name, c.type, c.readOnly);
    record.SetWrongPath(c.wrongPath);
    ByteWriter writer;
    WriteVarRecord(writer, record);
    WriteElemRecord(writer, TElemData(u"behind"));
    const auto bytes = writer.Take();
    ByteReader reader(bytes);
    const auto read = ReadVarRecord(reader);
    EXPECT_EQ(read->GetVariableName(), c.name);
    EXPECT_EQ(read->GetDataType(), c.type);
    EXPECT_EQ(read->GetReadOnly(), c.readOnly);
    EXPECT_EQ(read->GetWrongPath(), c.wrongPath);
    // The record ends where the next one starts.
    EXPECT_EQ(ReadElemRecord(reader)->GetElement(), u"behind");
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(NodeInfo, ElementRecordsRoundTrip) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"\"C:\\a;b\" "), std::u16string(u"\U00010437")}) {
    for (const bool wrongPath : {false, true}) {
      TElemData record(text);
      record.SetWrongPath(wrongPath);
      ByteWriter writer;
      WriteElemRecord(writer, record);
      ByteReader reader(writer.Bytes());
      const auto read = ReadElemRecord(reader);
      EXPECT_EQ(read->GetElement(), text);
      EXPECT_EQ(read->GetWrongPath(), wrongPath);
      EXPECT_TRUE(reader.AtEnd());
    }
  }
}

TEST(NodeInfo, RecordLayoutIsLittleEndianWithCountedText) {
  TVarData variable(u"A\U0001F600", TRegDataType::rdExpandString, true);
  variable.SetWrongPath(true);
  ByteWriter writer;
  WriteVarRecord(writer, variable);
  WriteElemRecord(writer, TElemData(u"x"));
  const std::vector<std::uint8_t> expected{
      2,                                               // type
      3,    0,    0,    0,                             // three code units
      0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE,              // A, then the surrogate pair
      1,                                               // wrongPath
      1,                                               // readOnly
      1,    0,    0,    0,    0x78, 0x00,              // element text
      0,                                               // wrongPath
  };
  EXPECT_EQ(writer.Bytes(), expected);
}

TEST(NodeInfo, CutOrHostileStreamsThrow) {
  ByteWriter writer;
  WriteVarRecord(writer, TVarData(u"NAME", TRegDataType::rdString, false));
  const auto whole = writer.Take();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    ByteReader reader(std::span<const std::uint8_t>(whole).first(length));
    EXPECT_THROW((void)ReadVarRecord(reader), StreamFormatError) << length;
  }

  const std::vector<std::vector<std::uint8_t>> hostile{
      {1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},          // negative count
      {1, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00},    // count far beyond the stream
      {1, 0x02, 0x00, 0x00, 0x00, 0x41, 0x00, 0, 0},  // one code unit short
      {0, 0, 0, 0, 0, 0, 0},                      // rdUnknown
      {3, 0, 0, 0, 0, 0, 0},                      // rdInteger
      {0xFE, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& bytes : hostile) {
    ByteReader reader(bytes);
    EXPECT_THROW((void)ReadVarRecord(reader), StreamFormatError);
  }

  const std::vector<std::uint8_t> hugeElement{0xFF, 0xFF, 0xFF, 0x7F, 0x41};
  ByteReader reader(hugeElement);
  EXPECT_THROW((void)ReadElemRecord(reader), StreamFormatError);
}

TEST(ByteStream, IntegersRoundTripAtTheirLimits) {
  ByteWriter writer;
  writer.WriteI32(INT32_MIN);
  writer.WriteI32(-1);
  writer.WriteU32(UINT32_MAX);
  writer.WriteU32(0x01020304);
  writer.WriteU8(0xAB);
  ByteReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadI32(), INT32_MIN);
  EXPECT_EQ(reader.ReadI32(), -1);
  EXPECT_EQ(reader.ReadU32(), UINT32_MAX);
  EXPECT_EQ(reader.Position(), 12u);
  EXPECT_EQ(reader.ReadU32(), 0x01020304u);
  EXPECT_EQ(reader.ReadU8(), 0xAB);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW((void)reader.ReadU8(), StreamFormatError);
  EXPECT_EQ(reader.Position(), 17u);
}

}  // namespace
}  // namespace zelkora
