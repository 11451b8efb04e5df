#pragma once
// A GNU gettext catalogue read from its compiled form (.mo). The file is
// outside input: every count, offset and length is checked against its size,
// either byte order is accepted, and a damaged file yields no catalogue
// instead of a crash. Texts are UTF-8 in the file and UTF-16 here, converted
// once when the catalogue is read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Utf8.h"

namespace zelkora {

class MoCatalogue {
 public:
  // nullopt when `bytes` is no well-formed catalogue. Entries whose text is
  // not valid UTF-8, whose translation is empty, and the header entry are left
  // out; a plural entry is kept under its singular with its first form.
  static std::optional<MoCatalogue> Parse(std::string_view bytes);

  // The translation of `english`, nullopt when the catalogue has none.
  std::optional<std::u16string_view> Find(std::u16string_view english) const;
  std::size_t size() const { return translations_.size(); }

 private:
  std::unordered_map<std::u16string, std::u16string> translations_;
};

}  // namespace zelkora
