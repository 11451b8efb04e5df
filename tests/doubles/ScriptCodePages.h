#pragma once
// Text as registry scripts hold it, for tests: Latin-1 stands in for the
// ANSI code page (U+0000 to U+00FF and nothing else, both ways), and string
// values are UTF-16LE bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora::testing {

inline std::optional<std::string> ToLatin1(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    if (unit > 0xFF) return std::nullopt;
    bytes += static_cast<char>(unit);
  }
  return bytes;
}

inline std::u16string FromLatin1(std::string_view bytes) {
  std::u16string text;
  for (const char byte : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(byte));
  return text;
}

inline std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace zelkora::testing
