/*
 * Converts between UTF-8 and UTF-16 with strict checking. ReadUtf8Point decodes one sequence and
 * is the single place where bytes are validated, and AppendUtf16 turns each code point into one or
 * two units. DecodeUtf8 gives up on the first bad sequence, while DecodeUtf8Substituting skips
 * past it and emits U+FFFD. EncodeUtf8 walks UTF-16 units, joining surrogate pairs and replacing
 * lone surrogates before writing one to four bytes.
 */
#include "base/Utf8.h"

#include <cstdint>

namespace zelkora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

// The number of bytes a lead byte announces, 0 for no lead byte.
std::size_t SequenceLength(std::uint8_t lead) {
  // Continuation bytes (10xxxxxx) and the leads F8 to FF fall through to 0, so they never start a
  // sequence.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::optional<char32_t> ReadUtf8Point(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  const std::size_t length = SequenceLength(lead);
  // A sequence cut off by the end of the text fails here, before any continuation byte is read.
  if (length == 0 || text.size() - pos < length) return std::nullopt;
  static constexpr std::uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = lead & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[pos + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3Fu);
  }
  // Overlong forms say a character the short way would have said.
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // For example C1 81 decodes to 0x41, below 0x80 for two bytes, and is rejected; a four-byte lead
  // of F5 or above yields more than 0x10FFFF.
  if (point < kShortest[length] || point > 0x10FFFF || IsSurrogate(point)) return std::nullopt;
  pos += length;
  return point;
}

void AppendUtf16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
    return;
  }
  point -= 0x10000;
  // 0x1F600 becomes 0xF600, giving the units D83D and DE00.
  out += static_cast<char16_t>(0xD800 + (point >> 10));
  out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

std::optional<std::u16string> DecodeUtf8(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> point = ReadUtf8Point(text, pos);
    if (!point) return std::nullopt;
    AppendUtf16(result, *point);
  }
  return result;
}

std::u16string DecodeUtf8Substituting(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    if (const std::optional<char32_t> point = ReadUtf8Point(text, pos)) {
      AppendUtf16(result, *point);
      continue;
    }
    // One U+FFFD for the lead byte and the continuation bytes behind it.
    const std::size_t length = SequenceLength(static_cast<std::uint8_t>(text[pos]));
    // Without a lead byte the length is 0 and only that one byte is skipped; a sequence cut off at
    // the end, such as E2 82, is skipped whole and yields one replacement.
    std::size_t skip = 1;
    while (skip < length && pos + skip < text.size() && (static_cast<std::uint8_t>(text[pos + skip]) & 0xC0) == 0x80) {
      ++skip;
    }
    pos += skip;
    AppendUtf16(result, kReplacement);
  }
  return result;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Only a high surrogate directly followed by a low one joins: D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600, and the index moves past both units.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsSurrogate(c)) {
      c = kReplacement;
    }
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else if (c < 0x800) {
      result += static_cast<char>(0xC0 | (c >> 6));
      result += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      result += static_cast<char>(0xE0 | (c >> 12));
      result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      result += static_cast<char>(0xF0 | (c >> 18));
      result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return result;
}

}  // namespace zelkora
