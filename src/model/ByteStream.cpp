/*
 * Writes integers and UTF-16 text as little-endian bytes and reads them back. ByteWriter appends
 * to a vector it owns, and Take hands that vector over. ByteReader walks a borrowed span through
 * one private Take. That Take checks each read against what is left before it moves the position,
 * so a stream that is cut short or claims too much throws StreamFormatError and leaves the
 * position where it was.
 */
#include "model/ByteStream.h"

#include <limits>

namespace zelkora {

void ByteWriter::WriteU8(std::uint8_t value) { bytes_.push_back(value); }

void ByteWriter::WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }

void ByteWriter::WriteU32(std::uint32_t value) {
  // Lowest byte first: 0x12345678 is written as 78 56 34 12.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::WriteString(std::u16string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("text too long for a record stream");
  WriteI32(static_cast<std::int32_t>(text.size()));
  bytes_.reserve(bytes_.size() + 2 * text.size());
  for (const char16_t unit : text) {
    bytes_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

std::vector<std::uint8_t> ByteWriter::Take() {
  std::vector<std::uint8_t> taken;
  taken.swap(bytes_);
  return taken;
}

std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
  // Compared with what remains rather than position_ + count, which could wrap for a huge count;
  // position_ never passes the size, so the subtraction cannot underflow.
  if (count > bytes_.size() - position_) throw StreamFormatError("record stream ends too early");
  const auto taken = bytes_.subspan(position_, count);
  position_ += count;
  return taken;
}

std::uint8_t ByteReader::ReadU8() { return Take(1)[0]; }

std::int32_t ByteReader::ReadI32() { return static_cast<std::int32_t>(ReadU32()); }

std::uint32_t ByteReader::ReadU32() {
  const auto bytes = Take(4);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return value;
}

std::u16string ByteReader::ReadString() {
  const std::int32_t count = ReadI32();
  if (count < 0) throw StreamFormatError("negative text length in record stream");
  // Checked against what is left before anything is allocated.
  const auto bytes = Take(2 * static_cast<std::size_t>(count));
  std::u16string text(static_cast<std::size_t>(count), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return text;
}

}  // namespace zelkora
