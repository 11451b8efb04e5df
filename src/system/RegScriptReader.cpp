/*
 * Parses the bytes of a .reg script back into sections of registry values and refuses the whole
 * script at its first malformed line. ReadRegScript decodes the file (UTF-16LE when it starts with
 * a byte order mark, otherwise through the ANSI decoder), splits it into lines and checks the
 * header. It then hands the rest to ScriptParser, which walks the lines once, tracking the current
 * key and the last comment. Deletions are reported as problems instead of being read as data. When
 * parsing fails or the file looks cut short, everything but the recognised flag and the malformed
 * message is cleared.
 */
#include "system/RegScriptReader.h"

#include <optional>

#include "i18n/Translate.h"
#include "base/TextServices.h"

namespace zelkora {
namespace {

constexpr std::u16string_view kAnsiHeader = u"REGEDIT4";
constexpr std::u16string_view kUnicodeHeader = u"Windows Registry Editor Version 5.00";

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsUnicodeFile(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE; }

std::u16string FileText(std::span<const std::uint8_t> bytes, const AnsiDecoder& fromAnsi) {
  if (IsUnicodeFile(bytes)) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Starts past the byte order mark; an odd final byte is dropped here and reported later by
    // ReadRegScript.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return text;
  }
  return fromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Lines without their ends; "\r\n", "\n" and a lone "\r" all end one.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    // A "\r\n" pair counts as one break, so it yields no empty line between its two units, while
    // "\n\r" gives two breaks.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // Text after the last break becomes a final line; a trailing break adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::optional<std::uint32_t> HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return std::nullopt;
}

// One to `maxDigits` hex digits, nothing else.
std::optional<std::uint32_t> HexNumber(std::u16string_view text, std::size_t maxDigits) {
  text = Trimmed(text);
  // Eight digits at most fit the uint32_t result without overflow; maxDigits holds each caller to
  // its width, such as two for a byte.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (const char16_t unit : text) {
    const std::optional<std::uint32_t> digit = HexDigit(unit);
    if (!digit) return std::nullopt;
    number = number << 4 | *digit;
  }
  return number;
}

// A quoted text from `at` (on its opening quote); `at` ends past the closing
// quote. nullopt when it does not close or holds an unknown escape.
std::optional<std::u16string> QuotedText(std::u16string_view line, std::size_t& at) {
  std::u16string text;
  // Starts after the opening quote; a quote preceded by a backslash is taken as text and does not
  // close.
  for (++at; at < line.size(); ++at) {
    const char16_t unit = line[at];
    if (unit == u'"') {
      ++at;
      return text;
    }
    if (unit != u'\\') {
      text += unit;
      continue;
    }
    if (++at == line.size()) return std::nullopt;
    switch (line[at]) {
      case u'\\':
      case u'"':
        text += line[at];
        break;
      case u'n':
        text += u'\n';
        break;
      case u'r':
        text += u'\r';
        break;
      case u'0':
        text += u'\0';
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> HexBytes(std::u16string_view list) {
  std::vector<std::uint8_t> bytes;
  list = Trimmed(list);
  while (!list.empty()) {
    // Items are trimmed, so " 41 , 42" gives 0x41 and 0x42; an empty item between commas, or a
    // lone comma, is rejected, and an empty list gives no bytes.
    const std::size_t comma = list.find(u',');
    const std::u16string_view item = Trimmed(list.substr(0, comma));
    // A trailing comma ends the list.
    if (item.empty() && comma == std::u16string_view::npos && !bytes.empty()) break;
    // Two digits each: a lone one is half a byte, the rest of it cut off.
    const std::optional<std::uint32_t> byte = item.size() == 2 ? HexNumber(item, 2) : std::nullopt;
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*byte));
    if (comma == std::u16string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return bytes;
}

std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::u16string LineText(std::size_t line, std::u16string_view reason) {
  return FormatText(_(u"Line %s: %s"), {DecimalText(static_cast<std::int64_t>(line + 1)), std::u16string(reason)});
}

class ScriptParser {
 public:
  ScriptParser(std::vector<std::u16string_view> lines, bool ansiForm, bool endsWithBreak, const AnsiDecoder& fromAnsi)
      : lines_(std::move(lines)), ansiForm_(ansiForm), endsWithBreak_(endsWithBreak), fromAnsi_(fromAnsi) {}

  // False, with `content.malformed` set, at the first malformed line.
  bool Run(std::size_t firstLine, RegScriptContent& content) {
    content_ = &content;
    // The loop stops at the first malformed line, and Malformed keeps only the first message.
    for (line_ = firstLine; line_ < lines_.size() && content.malformed.empty(); ++line_) {
      const std::u16string_view line = Trimmed(lines_[line_]);
      if (line.empty()) continue;
      if (line.front() == u';') {
        // The latest comment before a key line becomes that section's comment; a later comment
        // replaces an earlier one, and one among values is kept for the next key.
        comment_ = Trimmed(line.substr(1));
      } else if (line.front() == u'[') {
        KeyLine(line);
      } else if (line.front() == u'"' || line.front() == u'@') {
        ValueLine(line);
      } else {
        Malformed(_(u"not a key or a value"));
      }
    }
    return content.malformed.empty();
  }

 private:
  void Problem(std::u16string_view reason) { content_->problems.push_back(LineText(line_, reason)); }

  void Malformed(std::u16string_view reason) {
    if (content_->malformed.empty()) content_->malformed = LineText(line_, reason);
  }

  void KeyLine(std::u16string_view line) {
    // rfind, so a key name that holds "]" keeps it: "[a]b]" names "a]b".
    const std::size_t close = line.rfind(u']');
    // Cleared before any check, so values after a bad or deleting key line are rejected as outside
    // any key instead of joining the previous section.
    inSection_ = false;
    if (close == std::u16string_view::npos) {
      Malformed(_(u"the key line does not close"));
      return;
    }
    const std::u16string_view key = Trimmed(line.substr(1, close - 1));
    if (key.empty()) {
      Malformed(_(u"the key line names no key"));
      return;
    }
    if (key.front() == u'-') {
      // A "[-key]" line only records a problem, and the parse goes on.
      Problem(_(u"deleting a key is not restored"));
      return;
    }
    content_->sections.push_back({std::u16string(comment_), std::u16string(key), {}});
    comment_ = {};
    inSection_ = true;
  }

  void ValueLine(std::u16string_view line) {
    RegValue value;
    std::size_t at = 0;
    if (line.front() == u'@') {
      at = 1;
    } else {
      std::optional<std::u16string> name = QuotedText(line, at);
      if (!name) {
        Malformed(_(u"the value name does not close"));
        return;
      }
      value.name = std::move(*name);
    }
    // Checked after the name is read, so an unclosed name is reported first.
    if (!inSection_) {
      Malformed(_(u"a value outside any key"));
      return;
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] != u'=') {
      Malformed(_(u"no \"=\" after the value name"));
      return;
    }
    std::u16string data(Trimmed(line.substr(at + 1)));
    if (data == u"-") {
      Problem(_(u"deleting a value is not restored"));
      // The deleted value is recorded against the last section; inSection_ ensures one exists, so
      // size() - 1 does not wrap.
      content_->unreadValues.push_back({content_->sections.size() - 1, std::move(value.name)});
      return;
    }
    // Hex lists go on over lines that end with a backslash.
    if (data.starts_with(u"hex")) {
      // Each trailing backslash is dropped and the next line appended trimmed, so "hex:41,\"
      // followed by "  42" gives "hex:41,42". line_ advances past the joined lines so that Run
      // resumes after them, and an empty following line ends the value, so reaching one is an
      // error.
      while (!data.empty() && data.back() == u'\\') {
        if (line_ + 1 == lines_.size() || Trimmed(lines_[line_ + 1]).empty()) {
          Malformed(_(u"the bytes go on past the end of the file or of the value"));
          return;
        }
        data.pop_back();
        data += Trimmed(lines_[++line_]);
      }
    }
    // The file's last value without its line break, or with a list that ends
    // in a comma, may have been cut anywhere in its data.
    if (line_ + 1 == lines_.size() && !data.starts_with(u"\"") && (!endsWithBreak_ || data.ends_with(u','))) {
      Malformed(_(u"the file ends inside this value; it may be cut short"));
      return;
    }
    // ParseData has already set the malformed message when it fails, so the value is dropped and
    // Run stops.
    if (!ParseData(data, value)) return;
    content_->sections.back().values.push_back(std::move(value));
  }

  bool ParseData(std::u16string_view data, RegValue& value) {
    if (!data.empty() && data.front() == u'"') {
      std::size_t at = 0;
      const std::optional<std::u16string> text = QuotedText(data, at);
      // Anything but blanks after the closing quote fails: "a" x is malformed.
      if (!text || !Trimmed(data.substr(at)).empty()) {
        Malformed(_(u"the text is not closed or holds an unknown escape"));
        return false;
      }
      value.type = RegType::String;
      value.bytes = EncodeRegText(*text);
      return true;
    }
    if (data.starts_with(u"dword:")) {
      const std::optional<std::uint32_t> number = HexNumber(data.substr(6), 8);
      if (!number) {
        Malformed(_(u"the number is not eight hex digits"));
        return false;
      }
      value.type = RegType::Dword;
      // Stored low byte first: dword:00000102 gives the bytes 02 01 00 00.
      value.bytes = {static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(*number >> 8),
                     static_cast<std::uint8_t>(*number >> 16), static_cast<std::uint8_t>(*number >> 24)};
      return true;
    }
    return ParseHex(data, value);
  }

  bool ParseHex(std::u16string_view data, RegValue& value) {
    if (!data.starts_with(u"hex")) {
      Malformed(_(u"unknown kind of data"));
      return false;
    }
    data.remove_prefix(3);
    // Plain "hex:" means binary; "hex(N):" takes N as the type, read as up to eight hex digits, so
    // "hex(7):" gives type 7.
    value.type = RegType::Binary;
    if (data.starts_with(u"(")) {
      const std::size_t close = data.find(u')');
      const std::optional<std::uint32_t> type =
          close == std::u16string_view::npos ? std::nullopt : HexNumber(data.substr(1, close - 1), 8);
      if (!type) {
        Malformed(_(u"the type number is not valid"));
        return false;
      }
      value.type = *type;
      data.remove_prefix(close + 1);
    }
    if (!data.starts_with(u":")) {
      Malformed(_(u"no \":\" before the bytes"));
      return false;
    }
    std::optional<std::vector<std::uint8_t>> bytes = HexBytes(data.substr(1));
    if (!bytes) {
      Malformed(_(u"the bytes are not valid hex"));
      return false;
    }
    // The old form holds these texts in the ANSI code page.
    if (ansiForm_ && (value.type == RegType::ExpandString || value.type == RegType::MultiString)) {
      *bytes = Utf16Bytes(fromAnsi_(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
    }
    value.bytes = std::move(*bytes);
    return true;
  }

  std::vector<std::u16string_view> lines_;
  bool ansiForm_;
  bool endsWithBreak_;
  const AnsiDecoder& fromAnsi_;
  // Set by Run, so the parser writes straight into the caller's content.
  RegScriptContent* content_ = nullptr;
  std::size_t line_ = 0;
  // Points into the lines, which view the text that ReadRegScript keeps alive for the whole parse.
  std::u16string_view comment_;
  bool inSection_ = false;
};

}  // namespace

RegScriptContent ReadRegScript(std::span<const std::uint8_t> bytes, const AnsiDecoder& fromAnsi) {
  RegScriptContent content;
  const std::u16string text = FileText(bytes, fromAnsi);
  std::vector<std::u16string_view> lines = Lines(text);
  std::size_t header = 0;
  while (header < lines.size() && Trimmed(lines[header]).empty()) ++header;
  if (header == lines.size()) return content;
  const std::u16string_view first = Trimmed(lines[header]);
  // The header must match exactly after trimming; any other first line leaves recognised false and
  // no sections.
  if (first != kAnsiHeader && first != kUnicodeHeader) return content;
  content.recognised = true;
  // Counted before the lines are moved into the parser.
  const std::size_t lineCount = lines.size();
  // text is not empty here, since a header line was found in it.
  const bool endsWithBreak = text.back() == u'\r' || text.back() == u'\n';
  // Only the ANSI header makes the parser read string lists through fromAnsi.
  if (ScriptParser(std::move(lines), first == kAnsiHeader, endsWithBreak, fromAnsi).Run(header + 1, content)) {
    // A Unicode file of an odd length lost part of its last character.
    if (!IsUnicodeFile(bytes) || bytes.size() % 2 == 0) return content;
    // The message names the last line; the sections parsed so far are then discarded below, as for
    // any malformed file.
    content.malformed = LineText(lineCount - 1, _(u"the file ends inside a character; it may be cut short"));
  }
  // A malformed file yields no sections, problems or unread values, so a caller cannot restore
  // only part of it.
  content.sections.clear();
  content.problems.clear();
  content.unreadValues.clear();
  return content;
}

}  // namespace zelkora
