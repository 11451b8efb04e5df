// The catalogue reader on arbitrary bytes: it answers with a catalogue or
// none, and every text it keeps can be looked up. The file is walked here a
// second way, and each entry the reader should keep (the last one of its
// English text) must be found with its translation; the catalogue holds
// nothing else. The UTF-8 decoder is held against a check by ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/MoCatalogue.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Well-formed UTF-8 by the table of valid byte sequences.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const auto in = [](std::uint8_t byte, std::uint8_t low, std::uint8_t high) { return byte >= low && byte <= high; };
    const std::size_t left = text.size() - i;
    if (b(0) <= 0x7F) {
      i += 1;
    } else if (in(b(0), 0xC2, 0xDF) && left >= 2 && in(b(1), 0x80, 0xBF)) {
      i += 2;
    } else if (left >= 3 && in(b(2), 0x80, 0xBF) &&
               ((b(0) == 0xE0 && in(b(1), 0xA0, 0xBF)) || (in(b(0), 0xE1, 0xEC) && in(b(1), 0x80, 0xBF)) ||
                (b(0) == 0xED && in(b(1), 0x80, 0x9F)) || (in(b(0), 0xEE, 0xEF) && in(b(1), 0x80, 0xBF)))) {
      i += 3;
    } else if (left >= 4 && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) &&
               ((b(0) == 0xF0 && in(b(1), 0x90, 0xBF)) || (in(b(0), 0xF1, 0xF3) && in(b(1), 0x80, 0xBF)) ||
                (b(0) == 0xF4 && in(b(1), 0x80, 0x8F)))) {
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

// UTF-16 back to UTF-8, for texts the decoder accepted.
std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t point = text[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size()) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}

void CheckDecoder(std::string_view bytes) {
  const std::optional<std::u16string> decoded = zelkora::DecodeUtf8(bytes);
  Require(decoded.has_value() == IsUtf8(bytes));
  if (decoded) Require(Utf8Of(*decoded) == bytes);
}

std::optional<std::uint32_t> Word(std::string_view bytes, std::uint64_t at, bool bigEndian) {
  if (at + 4 > bytes.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::uint64_t>(bigEndian ? i : 3 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

// The entries the reader should keep, by English text (the last one wins);
// nullopt when the file is no catalogue it should take.
std::optional<std::map<std::u16string, std::u16string>> Expected(std::string_view bytes) {
  if (bytes.size() < 28) return std::nullopt;
  const bool bigEndian = Word(bytes, 0, false) != 0x950412DEu;
  if (Word(bytes, 0, bigEndian) != 0x950412DEu) return std::nullopt;
  const std::uint32_t revision = *Word(bytes, 4, bigEndian);
  if (revision >> 16 > 1) return std::nullopt;
  const std::uint64_t count = *Word(bytes, 8, bigEndian);
  const std::uint64_t originals = *Word(bytes, 12, bigEndian);
  const std::uint64_t translations = *Word(bytes, 16, bigEndian);
  if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size()) return std::nullopt;
  std::map<std::u16string, std::u16string> entries;
  const auto text = [&](std::uint64_t descriptor) -> std::optional<std::string_view> {
    const std::uint64_t length = *Word(bytes, descriptor, bigEndian);
    const std::uint64_t offset = *Word(bytes, descriptor + 4, bigEndian);
    if (offset + length > bytes.size()) return std::nullopt;
    return bytes.substr(offset, length);
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> english = text(originals + i * 8);
    const std::optional<std::string_view> translated = text(translations + i * 8);
    if (!english || !translated) return std::nullopt;
    // A plural entry: its singular and its first form.
    const std::string_view key = english->substr(0, english->find('\0'));
    const std::string_view value = translated->substr(0, translated->find('\0'));
    if (key.empty() || value.empty() || !IsUtf8(key) || !IsUtf8(value)) continue;
    entries[*zelkora::DecodeUtf8(key)] = *zelkora::DecodeUtf8(value);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckDecoder(bytes);
  const auto catalogue = zelkora::MoCatalogue::Parse(bytes);
  const auto expected = Expected(bytes);
  Require(catalogue.has_value() == expected.has_value());
  if (!catalogue) return 0;
  Require(catalogue->size() == expected->size());
  for (const auto& [english, translated] : *expected) {
    const std::optional<std::u16string_view> found = catalogue->Find(english);
    Require(found && *found == translated);
  }
  Require(!catalogue->Find(u"").has_value());
  return 0;
}
