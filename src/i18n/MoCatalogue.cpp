#include "i18n/MoCatalogue.h"

#include <cstdint>

namespace zelkora {
namespace {

constexpr std::uint32_t kMagic = 0x950412DEu;
constexpr std::size_t kHeaderSize = 28;

class Reader {
 public:
  explicit Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  // nullopt when the four bytes at `offset` lie outside the file.
  std::optional<std::uint32_t> Word(std::uint64_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(offset) + (bigEndian_ ? i : 3 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

  // The string described by the (length, offset) pair at `descriptor`.
  std::optional<std::string_view> Text(std::uint64_t descriptor) const {
    const auto length = Word(descriptor);
    const auto offset = Word(descriptor + 4);
    if (!length || !offset) return std::nullopt;
    if (*offset > bytes_.size() || bytes_.size() - *offset < *length) return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool bigEndian_;
};

std::optional<bool> ByteOrder(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  for (const bool bigEndian : {false, true}) {
    if (Reader(bytes, bigEndian).Word(0) == kMagic) return bigEndian;
  }
  return std::nullopt;
}

// A plural entry holds its forms one after another, separated by NUL.
std::string_view FirstForm(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Parse(std::string_view bytes) {
  const std::optional<bool> bigEndian = ByteOrder(bytes);
  if (!bigEndian) return std::nullopt;
  const Reader reader(bytes, *bigEndian);
  const auto revision = reader.Word(4);
  const auto count = reader.Word(8);
  const auto originals = reader.Word(12);
  const auto translations = reader.Word(16);
  // Major revisions 0 and 1 share the tables read here.
  if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations) return std::nullopt;
  // Both tables must lie inside the file before anything is allocated.
  const std::uint64_t tableBytes = std::uint64_t{*count} * 8;
  if (*originals > bytes.size() || bytes.size() - *originals < tableBytes) return std::nullopt;
  if (*translations > bytes.size() || bytes.size() - *translations < tableBytes) return std::nullopt;

  MoCatalogue catalogue;
  for (std::uint64_t i = 0; i < *count; ++i) {
    const auto english = reader.Text(*originals + i * 8);
    const auto translated = reader.Text(*translations + i * 8);
    if (!english || !translated) return std::nullopt;
    const std::string_view key = FirstForm(*english);
    const std::string_view value = FirstForm(*translated);
    if (key.empty() || value.empty()) continue;
    auto key16 = DecodeUtf8(key);
    auto value16 = DecodeUtf8(value);
    if (!key16 || !value16) continue;
    catalogue.translations_.insert_or_assign(std::move(*key16), std::move(*value16));
  }
  return catalogue;
}

std::optional<std::u16string_view> MoCatalogue::Find(std::u16string_view english) const {
  const auto found = translations_.find(std::u16string(english));
  if (found == translations_.end()) return std::nullopt;
  return found->second;
}

}  // namespace zelkora
