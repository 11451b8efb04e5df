#pragma once
// The record each node of an environment tree carries: a variable (top level)
// or one element of its value (below it), and their layout in a tree stream.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zelkora {

class ByteReader;
class ByteWriter;

// One byte. 1 and 2 equal the registry's REG_SZ and REG_EXPAND_SZ; only
// those two ever stand in a variable.
enum class TRegDataType : std::uint8_t {
  rdUnknown = 0,
  rdString = 1,
  rdExpandString = 2,
  rdInteger = 3,
  rdBinary = 4,
};

// rdString becomes rdExpandString; every other type becomes rdString.
TRegDataType ToggledDataType(TRegDataType dataType);

class TNodeData {
 public:
  virtual ~TNodeData() = default;

  // Set only by validation: the element, or one element of the variable,
  // names a path that is missing or cannot be reached.
  bool GetWrongPath() const { return wrongPath_; }
  void SetWrongPath(bool value) { wrongPath_ = value; }

 private:
  bool wrongPath_ = false;
};

class TVarData : public TNodeData {
 public:
  TVarData(std::u16string name, TRegDataType dataType, bool readOnly)
      : name_(std::move(name)), dataType_(dataType), readOnly_(readOnly) {}

  const std::u16string& GetVariableName() const { return name_; }
  void SetVariableName(std::u16string name) { name_ = std::move(name); }
  TRegDataType GetDataType() const { return dataType_; }
  void SetDataType(TRegDataType dataType) { dataType_ = dataType; }
  // Fixed when the record is made: read-only variables come from the
  // process environment and are never saved.
  bool GetReadOnly() const { return readOnly_; }

 private:
  std::u16string name_;
  TRegDataType dataType_;
  bool readOnly_;
};

class TElemData : public TNodeData {
 public:
  // The element exactly as it stands in the value: quotes kept, not trimmed.
  explicit TElemData(std::u16string text) : text_(std::move(text)) {}

  const std::u16string& GetElement() const { return text_; }
  void SetElement(std::u16string text) { text_ = std::move(text); }

 private:
  std::u16string text_;
};

// Variable: type byte, name, wrongPath byte, readOnly byte.
void WriteVarRecord(ByteWriter& writer, const TVarData& data);
// Throws StreamFormatError on a cut stream or a type other than rdString
// and rdExpandString, which no variable can have.
[[nodiscard]] std::unique_ptr<TVarData> ReadVarRecord(ByteReader& reader);

// Element: text, wrongPath byte.
void WriteElemRecord(ByteWriter& writer, const TElemData& data);
[[nodiscard]] std::unique_ptr<TElemData> ReadElemRecord(ByteReader& reader);

}  // namespace zelkora
