/*
 * Parses a certificate subject text into attribute pairs and decides whether a signer is the
 * product's publisher. IsPublisher parses the publisher's subject with ParseSubject and requires
 * every parsed attribute to equal the signer's. It then either compares the normalised thumbprints
 * or, without one, requires the publisher to name the signer's whole subject, its country
 * included.
 */
#include "system/Publisher.h"

#include <array>

namespace zelkora {
namespace {

constexpr std::array<std::u16string_view, 7> kNames = {u"CN", u"O", u"OU", u"L", u"S", u"ST", u"C"};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The attribute name `piece` starts with ("CN" of " CN=x"), or empty.
std::u16string_view NameAt(std::u16string_view piece) {
  piece = Trim(piece);
  const std::size_t equals = piece.find(u'=');
  if (equals == std::u16string_view::npos) return {};
  const std::u16string_view name = Trim(piece.substr(0, equals));
  for (std::u16string_view known : kNames) {
    if (name == known) return known;
  }
  return {};
}

// Normalises a thumbprint: drops blanks and colons and uppercases a to z, so "ab:cd" and "AB CD"
// both give "ABCD".
std::u16string HexOnly(std::u16string_view text) {
  std::u16string hex;
  for (char16_t c : text) {
    if (IsBlank(c) || c == u':') continue;
    hex.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
  }
  return hex;
}

}  // namespace

std::optional<std::vector<std::pair<std::u16string, std::u16string>>> ParseSubject(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  // A comma splits only when the text after it, up to the next comma, starts with a known name and
  // "="; in "O=B, Inc., C=DE" the comma before " Inc." stays inside O's value.
  for (std::size_t comma = text.find(u','); comma != std::u16string_view::npos; comma = text.find(u',', comma + 1)) {
    if (NameAt(text.substr(comma + 1, text.find(u',', comma + 1) - (comma + 1))).empty()) continue;
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(text.substr(start));

  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  bool hasCommonName = false;
  for (std::u16string_view piece : pieces) {
    const std::u16string_view name = NameAt(piece);
    if (name.empty()) return std::nullopt;
    const std::u16string_view value = Trim(piece.substr(piece.find(u'=') + 1));
    if (value.empty()) return std::nullopt;
    hasCommonName = hasCommonName || name == u"CN";
    attributes.emplace_back(name == u"ST" ? u"S" : std::u16string(name), std::u16string(value));
  }
  if (!hasCommonName) return std::nullopt;
  return attributes;
}

bool IsPublisher(const Signer& signer, const Publisher& publisher) {
  const auto expected = ParseSubject(publisher.subject);
  if (!expected) return false;
  for (const auto& [name, value] : *expected) {
    const auto found = signer.subject.find(name);
    if (found == signer.subject.end() || found->second != value) return false;
  }
  const std::u16string pinned = HexOnly(publisher.thumbprint);
  if (!pinned.empty()) return pinned == HexOnly(signer.thumbprint);
  // Without a pinned certificate the subject is the whole proof: all of it
  // named, the country too, since the same name is free to take elsewhere.
  const bool namesCountry = signer.subject.contains(u"C");
  // Equal sizes, with each publisher attribute already found above, leave the signer no attribute
  // that the publisher did not name.
  return namesCountry && expected->size() == signer.subject.size();
}

}  // namespace zelkora
