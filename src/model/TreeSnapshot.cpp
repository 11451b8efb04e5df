// TETree: snapshots for undo and redo. One variable is framed as
//     u8 state, variable record, stored name, u32 element count, then per
//     element:
//       u8 state, element record
// where state holds expanded (1), visible (2) and selected (4), and the
// records have the fixed layout of NodeInfo; the stored name is the text of
// the name the variable has in the registry (empty when it has none there);
// all little-endian. The flat
// stream is a u32 variable count followed by the variables; a TreeSnapshot
// keeps each variable as a chunk of its own. Streams never leave the process
// that wrote them, but reading checks every count against the bytes left so
// that a damaged stream is an error, not a huge allocation.
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/ByteStream.h"
#include "model/ETree.h"

namespace zelkora {

namespace {

constexpr std::uint8_t kExpanded = 1;
constexpr std::uint8_t kVisible = 2;
constexpr std::uint8_t kSelected = 4;

// The smallest encodings: state + type + empty name + two flags + empty
// stored name + count,
// and state + empty text + flag.
constexpr std::size_t kMinVariableBytes = 1 + 1 + 4 + 1 + 1 + 4 + 4;
constexpr std::size_t kMinElementBytes = 1 + 4 + 1;

std::uint32_t ReadCount(ByteReader& reader, std::span<const std::uint8_t> stream, std::size_t minBytesEach) {
  const std::uint32_t count = reader.ReadU32();
  if (count > (stream.size() - reader.Position()) / minBytesEach) {
    throw StreamFormatError("snapshot count exceeds the stream");
  }
  return count;
}

std::uint8_t ReadState(ByteReader& reader) {
  const std::uint8_t state = reader.ReadU8();
  if ((state & ~(kExpanded | kVisible | kSelected)) != 0) throw StreamFormatError("unknown node state");
  return state;
}

std::uint8_t StateOf(const TreeNode& node) {
  return static_cast<std::uint8_t>((node.IsExpanded() ? kExpanded : 0) | (node.IsVisible() ? kVisible : 0) |
                                   (node.IsSelected() ? kSelected : 0));
}

std::string_view AsKey(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<std::uint8_t> TETree::WriteVariableChunk(const TreeNode& variable) const {
  ByteWriter writer;
  writer.WriteU8(StateOf(variable));
  WriteVarRecord(writer, *variable.var_);
  writer.WriteString(variable.storedName_);
  writer.WriteU32(static_cast<std::uint32_t>(variable.children_.size()));
  for (const auto& element : variable.children_) {
    writer.WriteU8(StateOf(*element));
    WriteElemRecord(writer, *element->elem_);
  }
  return writer.Take();
}

std::unique_ptr<TreeNode> TETree::ReadVariable(ByteReader& reader, std::span<const std::uint8_t> stream) const {
  const auto apply = [](TreeNode& node, std::uint8_t state) {
    node.expanded_ = (state & kExpanded) != 0;
    node.visible_ = (state & kVisible) != 0;
    node.selected_ = (state & kSelected) != 0;
  };
  const std::uint8_t state = ReadState(reader);
  auto variable = std::unique_ptr<TreeNode>(new TreeNode(ReadVarRecord(reader)));
  apply(*variable, state);
  variable->storedName_ = reader.ReadString();
  const std::uint32_t elementCount = ReadCount(reader, stream, kMinElementBytes);
  variable->children_.reserve(elementCount);
  for (std::uint32_t e = 0; e < elementCount; ++e) {
    const std::uint8_t elementState = ReadState(reader);
    auto element = std::unique_ptr<TreeNode>(new TreeNode(variable.get(), ReadElemRecord(reader)));
    apply(*element, elementState);
    variable->children_.push_back(std::move(element));
  }
  return variable;
}

void TETree::ReplaceVariables(std::vector<std::unique_ptr<TreeNode>> variables) {
  UpdateBatch batch(*this);
  SetFocus(nullptr);
  variables_ = std::move(variables);
  MarkStructureChanged();
}

std::vector<std::uint8_t> TETree::WriteSnapshot() const {
  ByteWriter header;
  header.WriteU32(static_cast<std::uint32_t>(variables_.size()));
  std::vector<std::uint8_t> stream = header.Take();
  for (const auto& variable : variables_) {
    const std::vector<std::uint8_t> chunk = WriteVariableChunk(*variable);
    stream.insert(stream.end(), chunk.begin(), chunk.end());
  }
  return stream;
}

void TETree::ReadSnapshot(std::span<const std::uint8_t> stream) {
  ByteReader reader(stream);
  std::vector<std::unique_ptr<TreeNode>> variables;
  const std::uint32_t count = ReadCount(reader, stream, kMinVariableBytes);
  variables.reserve(count);
  for (std::uint32_t v = 0; v < count; ++v) variables.push_back(ReadVariable(reader, stream));
  if (!reader.AtEnd()) throw StreamFormatError("snapshot has trailing bytes");
  ReplaceVariables(std::move(variables));
}

TreeSnapshot TETree::TakeSnapshot(const TreeSnapshot* previous) const {
  std::unordered_map<std::string_view, TreeSnapshot::Chunk> known;
  if (previous != nullptr) {
    for (const TreeSnapshot::Chunk& chunk : previous->variables) known.emplace(AsKey(*chunk), chunk);
  }
  TreeSnapshot snapshot;
  snapshot.variables.reserve(variables_.size());
  for (const auto& variable : variables_) {
    std::vector<std::uint8_t> bytes = WriteVariableChunk(*variable);
    const auto it = known.find(AsKey(bytes));
    if (it != known.end()) {
      snapshot.variables.push_back(it->second);
    } else {
      bytes.shrink_to_fit();
      snapshot.variables.push_back(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    }
  }
  snapshot.keyValues = previous != nullptr && previous->keyValues && *previous->keyValues == keyValues_
                           ? previous->keyValues
                           : std::make_shared<const std::vector<RegValue>>(keyValues_);
  return snapshot;
}

void TETree::RestoreSnapshot(const TreeSnapshot& snapshot) {
  std::vector<std::unique_ptr<TreeNode>> variables;
  variables.reserve(snapshot.variables.size());
  for (const TreeSnapshot::Chunk& chunk : snapshot.variables) {
    ByteReader reader(*chunk);
    variables.push_back(ReadVariable(reader, *chunk));
    if (!reader.AtEnd()) throw StreamFormatError("snapshot chunk has trailing bytes");
  }
  if (snapshot.keyValues) keyValues_ = *snapshot.keyValues;
  ReplaceVariables(std::move(variables));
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
