#pragma once
// The "VariableClipboard" block: one variable's name, value and type in a
// fixed layout of 16902 bytes, so that two running copies of the program can
// hand variables to each other. Little-endian UTF-16 throughout.
//
//   offset 0      name, zero-terminated; room for 256 characters
//   offset 514    value, zero-terminated; room for 8192 characters
//   offset 16900  type code (1 string, 2 expandable string), then a 0
//
// Any program may put a block under that name on the clipboard: reading
// takes nothing on trust.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/NodeInfo.h"

namespace zelkora {

inline constexpr std::size_t kVariableBlockSize = 16902;
inline constexpr std::size_t kBlockNameOffset = 0;
inline constexpr std::size_t kBlockValueOffset = 514;
inline constexpr std::size_t kBlockTypeOffset = 16900;
inline constexpr std::size_t kBlockMaxName = 256;
inline constexpr std::size_t kBlockMaxValue = 8192;

struct ClipboardVariable {
  std::u16string name;
  std::u16string value;
  TRegDataType type = TRegDataType::rdString;
  bool operator==(const ClipboardVariable&) const = default;
};

// The block; nullopt when the name or the value does not fit, so that no
// shortened value is ever offered.
std::optional<std::vector<std::uint8_t>> EncodeVariableBlock(const ClipboardVariable& variable);

// The variable in `block`; nullopt when the block is shorter than the
// layout, names no variable, or carries a type other than the two strings.
// A field without its terminator is read to the field's end.
std::optional<ClipboardVariable> DecodeVariableBlock(std::span<const std::uint8_t> block);

}  // namespace zelkora
