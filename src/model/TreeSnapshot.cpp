// TETree: the snapshot stream of undo and redo. Layout, little-endian:
//   u32 variable count, then per variable:
//     u8 state, variable record, u32 element count, then per element:
//       u8 state, element record
// where state holds expanded (1), visible (2) and selected (4), and the
// records have the fixed layout of NodeInfo. Streams never leave the process
// that wrote them, but reading checks every count against the bytes left so
// that a damaged stream is an error, not a huge allocation.
#include <utility>

#include "model/ByteStream.h"
#include "model/ETree.h"

namespace zelkora {

namespace {

constexpr std::uint8_t kExpanded = 1;
constexpr std::uint8_t kVisible = 2;
constexpr std::uint8_t kSelected = 4;

// The smallest encodings: state + type + empty name + two flags + count,
// and state + empty text + flag.
constexpr std::size_t kMinVariableBytes = 1 + 1 + 4 + 1 + 1 + 4;
constexpr std::size_t kMinElementBytes = 1 + 4 + 1;

std::size_t BytesLeft(const ByteReader& reader, std::span<const std::uint8_t> stream) {
  return stream.size() - reader.Position();
}

std::uint32_t ReadCount(ByteReader& reader, std::span<const std::uint8_t> stream, std::size_t minBytesEach) {
  const std::uint32_t count = reader.ReadU32();
  if (count > BytesLeft(reader, stream) / minBytesEach) throw StreamFormatError("snapshot count exceeds the stream");
  return count;
}

std::uint8_t ReadState(ByteReader& reader) {
  const std::uint8_t state = reader.ReadU8();
  if ((state & ~(kExpanded | kVisible | kSelected)) != 0) throw StreamFormatError("unknown node state");
  return state;
}

}  // namespace

std::vector<std::uint8_t> TETree::WriteSnapshot() const {
  ByteWriter writer;
  const auto state = [](const TNode& node) {
    return static_cast<std::uint8_t>((node.expanded_ ? kExpanded : 0) | (node.visible_ ? kVisible : 0) |
                                     (node.selected_ ? kSelected : 0));
  };
  writer.WriteU32(static_cast<std::uint32_t>(variables_.size()));
  for (const auto& variable : variables_) {
    writer.WriteU8(state(*variable));
    WriteVarRecord(writer, *variable->var_);
    writer.WriteU32(static_cast<std::uint32_t>(variable->children_.size()));
    for (const auto& element : variable->children_) {
      writer.WriteU8(state(*element));
      WriteElemRecord(writer, *element->elem_);
    }
  }
  return writer.Take();
}

void TETree::ReadSnapshot(std::span<const std::uint8_t> stream) {
  ByteReader reader(stream);
  std::vector<std::unique_ptr<TNode>> variables;
  const auto apply = [](TNode& node, std::uint8_t state) {
    node.expanded_ = (state & kExpanded) != 0;
    node.visible_ = (state & kVisible) != 0;
    node.selected_ = (state & kSelected) != 0;
  };
  const std::uint32_t variableCount = ReadCount(reader, stream, kMinVariableBytes);
  variables.reserve(variableCount);
  for (std::uint32_t v = 0; v < variableCount; ++v) {
    const std::uint8_t state = ReadState(reader);
    std::unique_ptr<TVarData> record = ReadVarRecord(reader);
    const TRegDataType type = record->GetDataType();
    if (type != TRegDataType::rdString && type != TRegDataType::rdExpandString) {
      throw StreamFormatError("snapshot variable of an unknown type");
    }
    auto variable = std::unique_ptr<TNode>(new TNode(std::move(record)));
    apply(*variable, state);
    const std::uint32_t elementCount = ReadCount(reader, stream, kMinElementBytes);
    variable->children_.reserve(elementCount);
    for (std::uint32_t e = 0; e < elementCount; ++e) {
      const std::uint8_t elementState = ReadState(reader);
      auto element = std::unique_ptr<TNode>(new TNode(variable.get(), ReadElemRecord(reader)));
      apply(*element, elementState);
      variable->children_.push_back(std::move(element));
    }
    variables.push_back(std::move(variable));
  }
  if (!reader.AtEnd()) throw StreamFormatError("snapshot has trailing bytes");

  UpdateBatch batch(*this);
  SetFocus(nullptr);
  variables_ = std::move(variables);
  MarkStructureChanged();
}

std::uint32_t TETree::GetFocusIndex() const {
  std::uint32_t index = 0;
  for (const auto& variable : variables_) {
    if (variable.get() == focused_) return index;
    ++index;
    for (const auto& element : variable->children_) {
      if (element.get() == focused_) return index;
      ++index;
    }
  }
  return 0;
}

void TETree::FocusByIndex(std::uint32_t index) {
  for (const auto& variable : variables_) {
    if (index == 0) return ActivateNode(variable.get());
    --index;
    if (index < variable->children_.size()) return ActivateNode(variable->children_[index].get());
    index -= static_cast<std::uint32_t>(variable->children_.size());
  }
}

}  // namespace zelkora
