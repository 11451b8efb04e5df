/*
 * Converts a variable or element record to and from its bytes in a tree stream, and flips a
 * variable between the two string types. Each Write function and its Read partner must keep the
 * same field order, because the reader takes the fields back one after another with no tags
 * between them.
 */
#include "model/NodeInfo.h"

#include "model/ByteStream.h"

namespace zelkora {

// Only rdString and rdExpandString map to each other; rdUnknown or any other type becomes
// rdString, so toggling one of those twice does not bring it back.
TRegDataType ToggledDataType(TRegDataType dataType) {
  return dataType == TRegDataType::rdString ? TRegDataType::rdExpandString : TRegDataType::rdString;
}

void WriteVarRecord(ByteWriter& writer, const TVarData& data) {
  writer.WriteU8(static_cast<std::uint8_t>(data.GetDataType()));
  writer.WriteString(data.GetVariableName());
  writer.WriteU8(data.GetWrongPath() ? 1 : 0);
  writer.WriteU8(data.GetReadOnly() ? 1 : 0);
}

std::unique_ptr<TVarData> ReadVarRecord(ByteReader& reader) {
  // The type is checked before anything else is read, so a bad first byte stops the read at once.
  const auto dataType = static_cast<TRegDataType>(reader.ReadU8());
  // Saving writes the type back as the registry type: anything else would
  // turn into a value Windows does not read as a variable.
  if (dataType != TRegDataType::rdString && dataType != TRegDataType::rdExpandString)
    throw StreamFormatError("variable record with an unknown type");
  std::u16string name = reader.ReadString();
  // Any nonzero byte reads as true; the writers only ever write 0 or 1.
  const bool wrongPath = reader.ReadU8() != 0;
  const bool readOnly = reader.ReadU8() != 0;
  auto data = std::make_unique<TVarData>(std::move(name), dataType, readOnly);
  // wrongPath is not a constructor argument, so it is restored after the record is built.
  data->SetWrongPath(wrongPath);
  return data;
}

void WriteElemRecord(ByteWriter& writer, const TElemData& data) {
  writer.WriteString(data.GetElement());
  writer.WriteU8(data.GetWrongPath() ? 1 : 0);
}

std::unique_ptr<TElemData> ReadElemRecord(ByteReader& reader) {
  std::u16string text = reader.ReadString();
  const bool wrongPath = reader.ReadU8() != 0;
  auto data = std::make_unique<TElemData>(std::move(text));
  data->SetWrongPath(wrongPath);
  return data;
}

}  // namespace zelkora
