#pragma once
// Little-endian byte streams for node records in tree snapshots and
// drag-and-drop blocks. Text is a 32-bit signed count of UTF-16 code units
// followed by exactly those code units: no terminator, no padding.
//
// A reader never trusts a count it has read: a stream that is cut short, or
// that announces more than it holds, throws StreamFormatError before anything
// is allocated for it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

class StreamFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteWriter {
 public:
  void WriteU8(std::uint8_t value);
  void WriteI32(std::int32_t value);
  void WriteU32(std::uint32_t value);
  // Throws std::length_error for text whose count does not fit 32 signed bits.
  void WriteString(std::u16string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Hands the bytes over and leaves the writer empty.
  std::vector<std::uint8_t> Take();

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads from bytes it does not own; they must outlive the reader.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::uint8_t ReadU8();
  [[nodiscard]] std::int32_t ReadI32();
  [[nodiscard]] std::uint32_t ReadU32();
  [[nodiscard]] std::u16string ReadString();

  bool AtEnd() const { return position_ == bytes_.size(); }
  std::size_t Position() const { return position_; }

 private:
  std::span<const std::uint8_t> Take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace zelkora
