/*
 * Converts one variable to and from the fixed clipboard block. WriteText and ReadText move UTF-16
 * code units as little-endian byte pairs. Encoding checks the lengths, then fills a zeroed block.
 * Decoding reads within fixed bounds, then rejects blocks that carry no name or another type.
 */
#include "editor/ClipboardBlock.h"

namespace zelkora {
namespace {

// Writes the low byte first, so u'A' (0x0041) becomes 0x41, 0x00. No terminator is written: the
// caller's zero-filled block already holds one after the text.
void WriteText(std::vector<std::uint8_t>& block, std::size_t offset, std::u16string_view text) {
  for (const char16_t unit : text) {
    block[offset++] = static_cast<std::uint8_t>(unit & 0xFF);
    block[offset++] = static_cast<std::uint8_t>(unit >> 8);
  }
}

// Up to the first zero character, at most `maxUnits` of them.
std::u16string ReadText(std::span<const std::uint8_t> block, std::size_t offset, std::size_t maxUnits) {
  std::u16string text;
  for (std::size_t i = 0; i < maxUnits; ++i) {
    const std::size_t at = offset + i * 2;
    // Reassembles the pair in the same order: bytes 0x41, 0x00 give 0x0041.
    const auto unit = static_cast<char16_t>(block[at] | (block[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeVariableBlock(const ClipboardVariable& variable) {
  // Rejecting oversized input keeps the last slot of each field zero. A 256-character name fills
  // bytes 0 to 511 and leaves 512 and 513 as its terminator.
  if (variable.name.size() > kBlockMaxName || variable.value.size() > kBlockMaxValue) return std::nullopt;
  std::vector<std::uint8_t> block(kVariableBlockSize, 0);
  WriteText(block, kBlockNameOffset, variable.name);
  WriteText(block, kBlockValueOffset, variable.value);
  block[kBlockTypeOffset] = static_cast<std::uint8_t>(variable.type);
  return block;
}

std::optional<ClipboardVariable> DecodeVariableBlock(std::span<const std::uint8_t> block) {
  // With at least 16902 bytes, every later read stays in bounds; the highest index touched is the
  // type byte at 16900.
  if (block.size() < kVariableBlockSize) return std::nullopt;
  ClipboardVariable variable;
  // Reading 257 units covers the whole name field including its terminator slot (257 × 2 = 514,
  // the value offset); the value's 8193 units end exactly at 16900.
  variable.name = ReadText(block, kBlockNameOffset, kBlockMaxName + 1);
  variable.value = ReadText(block, kBlockValueOffset, kBlockMaxValue + 1);
  const auto type = static_cast<TRegDataType>(block[kBlockTypeOffset]);
  // An empty name would land on the key's default value.
  if (variable.name.empty()) return std::nullopt;
  // Any other type code, including 0 from a zeroed block, is refused.
  if (type != TRegDataType::rdString && type != TRegDataType::rdExpandString) return std::nullopt;
  variable.type = type;
  return variable;
}

}  // namespace zelkora
