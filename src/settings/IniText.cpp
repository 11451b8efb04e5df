/*
 * Reads INI text the way the system's profile functions do. Text is cut into lines, each line is
 * trimmed and sorted into header, comment or key line, and each copy of a section is found by its
 * header's index, so the key lines of every copy can be gathered in file order. Key names the
 * syntax would change are written as %XXXX and turned back when read.
 */
#include "settings/IniText.h"

#include "base/TextServices.h"

namespace zelkora {
namespace {

// What the profile functions trim: ASCII white space and the old
// end-of-file mark.
bool IsTrimmed(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x1A; }

// Both ends are trimmed, so "  a  " gives "a" and a line of blanks gives an empty view.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// At either end of a key the system may take more for a blank than it does
// today, so every white space of Unicode is escaped there.
bool IsBlank(char16_t c) {
  // A superset of IsTrimmed. It is used only for the first and last character of a key name.
  return IsTrimmed(c) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

constexpr char16_t kEscape = u'%';

// Characters that a key cannot hold anywhere in it.
bool EscapedAnywhere(char16_t c, bool asciiOnly) {
  // "%" is escaped too, so that every "%" in a stored key can be taken for an escape. "=" would
  // end the key early.
  return c == kEscape || c == u'=' || c < 0x20 || c == 0x7F || (asciiOnly && c > 0x7F);
}

bool NeedsEscape(std::u16string_view name, std::size_t at, bool asciiOnly) {
  const char16_t c = name[at];
  if (EscapedAnywhere(c, asciiOnly)) return true;
  // The first character also must not start a comment or header. A one-character name is checked
  // as both first and last.
  if (at == 0 && (c == u';' || c == u'[' || IsBlank(c))) return true;
  return at + 1 == name.size() && IsBlank(c);
}

// Takes either letter case, though EscapeIniKey writes only upper case.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::u16string_view> IniSectionHeader(std::u16string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  // The system takes the name up to the last "]"; without one the line is
  // no header.
  const std::size_t close = line.rfind(u']');
  if (close == std::u16string_view::npos || close == 0) return std::nullopt;
  // For "[ Toolbars_tbMain ]x", the last "]" closes the name and the trimmed text between gives
  // "Toolbars_tbMain".
  return Trim(line.substr(1, close - 1));
}

std::optional<IniLine> IniKeyLine(std::u16string_view line) {
  line = Trim(line);
  // A line "[abc" with no "]" is no header, so it reads as a key.
  if (line.empty() || line.front() == u';' || IniSectionHeader(line)) return std::nullopt;
  const std::size_t equals = line.find(u'=');
  // The whole trimmed line becomes the key, with an empty value.
  if (equals == std::u16string_view::npos) return IniLine{std::u16string(line), {}};
  // The split is at the first "=", so "a = b=c" gives key "a" and value "b=c".
  return IniLine{std::u16string(Trim(line.substr(0, equals))), std::u16string(Trim(line.substr(equals + 1)))};
}

std::vector<std::u16string_view> IniSplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, but "a\r\rb" gives "a", an empty line and "b". A final line end
    // adds no empty line, and empty text gives no lines.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::vector<IniLineRange> IniSectionCopies(const std::vector<std::u16string_view>& lines,
                                           std::u16string_view section) {
  std::vector<IniLineRange> copies;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::u16string_view> header = IniSectionHeader(lines[i]);
    if (!header) continue;
    // Any header, matching or not, ends the copy that is open at that header's index.
    if (inside) copies.back().end = i;
    inside = SameName(*header, section);
    // A new copy runs to the end of the file until a later header closes it.
    if (inside) copies.push_back({i, lines.size()});
  }
  return copies;
}

std::vector<IniLine> IniSectionLines(const std::vector<std::u16string_view>& lines, std::u16string_view section) {
  std::vector<IniLine> result;
  for (const IniLineRange& copy : IniSectionCopies(lines, section)) {
    for (std::size_t i = copy.header + 1; i < copy.end; ++i) {
      if (std::optional<IniLine> line = IniKeyLine(lines[i])) result.push_back(std::move(*line));
    }
  }
  return result;
}

std::u16string EscapeIniKey(std::u16string_view name, bool asciiOnly) {
  bool needed = false;
  // A first pass stops at the first character that needs an escape. A name that needs none comes
  // back as it is.
  for (std::size_t i = 0; i < name.size() && !needed; ++i) needed = NeedsEscape(name, i, asciiOnly);
  if (!needed) return std::u16string(name);
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string key;
  key.reserve(name.size() + 10);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (!NeedsEscape(name, i, asciiOnly)) {
      key.push_back(c);
      continue;
    }
    key.push_back(kEscape);
    // Four hex digits, high first: "=" (0x3D) becomes "%003D", and a leading space becomes
    // "%0020".
    for (int shift = 12; shift >= 0; shift -= 4) key.push_back(kHex[(c >> shift) & 0xF]);
  }
  return key;
}

std::u16string UnescapeIniKey(std::u16string_view key) {
  std::u16string name;
  name.reserve(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Four characters must follow the "%". A shorter tail, such as the "%1" ending "a%1", is
    // copied literally.
    if (key[i] == kEscape && i + 4 < key.size()) {
      int value = 0;
      bool valid = true;
      for (std::size_t d = 1; d <= 4 && valid; ++d) {
        const int digit = HexDigit(key[i + d]);
        valid = digit >= 0;
        // A bad digit adds -1 to the sum, but valid turns false and the sum is dropped.
        value = value * 16 + digit;
      }
      if (valid) {
        name.push_back(static_cast<char16_t>(value));
        // Together with the loop's own step, this moves past the "%" and its four digits.
        i += 4;
        continue;
      }
    }
    name.push_back(key[i]);
  }
  return name;
}

}  // namespace zelkora
