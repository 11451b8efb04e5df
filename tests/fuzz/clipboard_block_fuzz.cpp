// Reads arbitrary bytes as a "VariableClipboard" block, as any program may
// put one on the clipboard, and checks what a paste relies on: nothing is
// read from a block shorter than the layout, a variable read has a name, a
// string type and fields no longer than theirs, and encoding it again gives
// the same variable back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "editor/ClipboardBlock.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void Check(std::span<const std::uint8_t> block) {
  using namespace zelkora;
  const std::size_t size = block.size();
  const auto read = DecodeVariableBlock(block);
  if (size < kVariableBlockSize) {
    Require(!read);
    return;
  }
  if (!read) return;
  Require(!read->name.empty() && read->name.size() <= kBlockMaxName + 1);
  Require(read->value.size() <= kBlockMaxValue + 1);
  Require(read->type == TRegDataType::rdString || read->type == TRegDataType::rdExpandString);
  const auto again = EncodeVariableBlock(*read);
  if (read->name.size() > kBlockMaxName || read->value.size() > kBlockMaxValue) {
    Require(!again);
    return;
  }
  Require(again && again->size() == kVariableBlockSize);
  Require(DecodeVariableBlock(*again) == read);
}

}  // namespace

// The input as it is, and repeated to fill a whole block: inputs of the
// block's size are longer than the fuzzer likes to make them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(std::span<const std::uint8_t>(data, size));
  if (size == 0) return 0;
  std::vector<std::uint8_t> block(zelkora::kVariableBlockSize + data[0] % 3);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = data[i % size];
  Check(block);
  return 0;
}
