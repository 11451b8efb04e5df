#include "update/UpdateDocument.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Utf8.h"

namespace zelkora {
namespace {

// Deep enough for any document the server sends, shallow enough that a
// hostile one costs nothing.
constexpr std::size_t kMaxDepth = 256;
// "&#x10FFFF;" and the longest named entity fit.
constexpr std::size_t kMaxReferenceLength = 10;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool IsXmlChar(char32_t code) {
  if (code == 0x9 || code == 0xA || code == 0xD) return true;
  if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return false;
  return code <= 0x10FFFF;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}

  std::optional<UpdateDocument> Parse() {
    if (StartsWith("\xEF\xBB\xBF")) pos_ += 3;
    if (!SkipMisc() || AtEnd() || in_[pos_] != '<') return std::nullopt;
    ++pos_;
    std::string_view rootName;
    bool empty = false;
    if (!ReadName(rootName) || !ReadAttributes(empty)) return std::nullopt;
    UpdateDocument document;
    if (!empty && !ReadContent(rootName, document)) return std::nullopt;
    if (!SkipMisc() || !AtEnd()) return std::nullopt;
    return document;
  }

 private:
  bool AtEnd() const { return pos_ >= in_.size(); }
  bool StartsWith(std::string_view prefix) const { return in_.substr(pos_).starts_with(prefix); }

  bool SkipSpace() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsSpace(in_[pos_])) ++pos_;
    return pos_ != start;
  }

  // Moves past the next `end`; false when there is none.
  bool SkipPast(std::string_view end) {
    const std::size_t found = in_.find(end, pos_);
    if (found == std::string_view::npos) return false;
    pos_ = found + end.size();
    return true;
  }

  // Spaces, comments and processing instructions around the document
  // element. A document type declaration is refused.
  bool SkipMisc() {
    for (;;) {
      SkipSpace();
      if (StartsWith("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return false;
      } else {
        return !StartsWith("<!");
      }
    }
  }

  bool ReadName(std::string_view& name) {
    const std::size_t start = pos_;
    if (AtEnd() || !IsNameStart(in_[pos_])) return false;
    while (!AtEnd() && IsNameChar(in_[pos_])) ++pos_;
    name = in_.substr(start, pos_ - start);
    return true;
  }

  // After a start tag's name: the attributes, skipped, and the closing ">"
  // or "/>".
  bool ReadAttributes(bool& empty) {
    for (;;) {
      const bool spaced = SkipSpace();
      if (AtEnd()) return false;
      if (in_[pos_] == '>') {
        ++pos_;
        empty = false;
        return true;
      }
      if (StartsWith("/>")) {
        pos_ += 2;
        empty = true;
        return true;
      }
      std::string_view name;
      if (!spaced || !ReadName(name)) return false;
      SkipSpace();
      if (AtEnd() || in_[pos_] != '=') return false;
      ++pos_;
      SkipSpace();
      if (AtEnd() || (in_[pos_] != '"' && in_[pos_] != '\'')) return false;
      const char quote = in_[pos_++];
      const std::size_t close = in_.find(quote, pos_);
      if (close == std::string_view::npos || in_.substr(pos_, close - pos_).find('<') != std::string_view::npos) {
        return false;
      }
      pos_ = close + 1;
    }
  }

  // One UTF-8 sequence; false when it is not valid UTF-8 or no XML character.
  bool ReadCodePoint(char32_t& code) {
    std::size_t next = pos_;
    const std::optional<char32_t> point = ReadUtf8Point(in_, next);
    if (!point || !IsXmlChar(*point)) return false;
    code = *point;
    pos_ = next;
    return true;
  }

  bool ReadReference(std::u16string* out) {
    const std::size_t end = in_.find(';', pos_);
    if (end == std::string_view::npos || end - pos_ > kMaxReferenceLength) return false;
    const std::string_view name = in_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    char32_t code = 0;
    if (name == "lt") {
      code = '<';
    } else if (name == "gt") {
      code = '>';
    } else if (name == "amp") {
      code = '&';
    } else if (name == "quot") {
      code = '"';
    } else if (name == "apos") {
      code = '\'';
    } else if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (code > 0x10FFFF) return false;
      }
      if (!IsXmlChar(code)) return false;
    } else {
      return false;
    }
    if (out != nullptr) AppendUtf16(*out, code);
    return true;
  }

  // Character data up to the next "<"; appended to `out` unless it is null.
  bool ReadText(std::u16string* out) {
    while (!AtEnd() && in_[pos_] != '<') {
      if (in_[pos_] == '&') {
        if (!ReadReference(out)) return false;
        continue;
      }
      char32_t code = 0;
      if (!ReadCodePoint(code)) return false;
      if (out != nullptr) AppendUtf16(*out, code);
    }
    return true;
  }

  bool ReadCData(std::u16string* out) {
    pos_ += 9;  // "<![CDATA["
    const std::size_t end = in_.find("]]>", pos_);
    if (end == std::string_view::npos) return false;
    while (pos_ < end) {
      char32_t code = 0;
      if (!ReadCodePoint(code) || pos_ > end) return false;
      if (out != nullptr) AppendUtf16(*out, code);
    }
    pos_ = end + 3;
    return true;
  }

  std::optional<std::u16string>* FieldOf(std::string_view name, UpdateDocument& document) const {
    if (name == "version") return &document.version;
    if (name == "history") return &document.history;
    if (name == "size") return &document.size;
    return nullptr;
  }

  // The document element's content, after its start tag, up to and with its
  // end tag.
  bool ReadContent(std::string_view rootName, UpdateDocument& document) {
    std::vector<std::string_view> open{rootName};
    // The text being collected: the first child of each wanted name, with
    // everything inside it.
    std::u16string* capture = nullptr;
    while (!open.empty()) {
      if (AtEnd()) return false;
      if (in_[pos_] != '<') {
        if (!ReadText(capture)) return false;
      } else if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return false;
      } else if (StartsWith("<![CDATA[")) {
        if (!ReadCData(capture)) return false;
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>")) return false;
      } else if (StartsWith("</")) {
        pos_ += 2;
        std::string_view name;
        if (!ReadName(name) || name != open.back()) return false;
        SkipSpace();
        if (AtEnd() || in_[pos_] != '>') return false;
        ++pos_;
        open.pop_back();
        if (open.size() < 2) capture = nullptr;
      } else if (StartsWith("<!")) {
        return false;
      } else {
        ++pos_;
        std::string_view name;
        bool empty = false;
        if (!ReadName(name) || !ReadAttributes(empty)) return false;
        std::optional<std::u16string>* field = open.size() == 1 ? FieldOf(name, document) : nullptr;
        if (field != nullptr && !field->has_value()) {
          field->emplace();
          if (!empty) capture = &**field;
        }
        if (!empty) {
          if (open.size() >= kMaxDepth) return false;
          open.push_back(name);
        }
      }
    }
    return true;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<UpdateDocument> ParseUpdateDocument(std::string_view bytes) { return Reader(bytes).Parse(); }

}  // namespace zelkora
