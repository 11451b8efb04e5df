#pragma once
// UTF-8 and UTF-16, converted in one place for the whole program: catalogues,
// update documents, console output and the texts of exceptions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelkora {

// One well-formed UTF-8 sequence at `pos`, which then moves behind it;
// nullopt, `pos` unmoved, on a malformed, overlong, surrogate or too large
// sequence, or at the end.
std::optional<char32_t> ReadUtf8Point(std::string_view text, std::size_t& pos);
// `point` as one or two UTF-16 units.
void AppendUtf16(std::u16string& out, char32_t point);

// UTF-8 to UTF-16; nullopt unless all of `text` is well-formed.
std::optional<std::u16string> DecodeUtf8(std::string_view text);
// UTF-8 to UTF-16 for texts that must show whatever they hold: each
// ill-formed sequence becomes U+FFFD.
std::u16string DecodeUtf8Substituting(std::string_view text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace zelkora
