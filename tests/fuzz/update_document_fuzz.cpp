// Feeds the update document reader and the verdict built on it twice.
// Arbitrary bytes: no crash, no endless loop, and an offer always carries a
// usable size and a history whose line breaks are CR LF only. Then the same
// bytes drive the writing of a well-formed document around three chosen
// texts, each character spelled literally, as a reference or in a CDATA
// section, with comments, processing instructions, attributes, nested and
// empty elements, unknown and repeated children around them: the reader
// must give back exactly those texts, and the verdict follow from them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "update/UpdateCheckRules.h"
#include "update/UpdateDocument.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The running version: in CheckWritten a trimmed version equal to this gives Latest whatever the
// size says.
constexpr std::u16string_view kRunning = u"1.0.0.1";

void CheckArbitrary(std::string_view bytes) {
  const auto document = zelkora::ParseUpdateDocument(bytes);
  const zelkora::UpdateAnswer answer = zelkora::JudgeUpdateAnswer(bytes, kRunning);
  if (!document) Require(answer.verdict == zelkora::UpdateVerdict::Failed);
  if (answer.verdict == zelkora::UpdateVerdict::Offer) {
    Require(answer.size > 0);
    const std::u16string& history = answer.history;
    for (std::size_t i = 0; i < history.size(); ++i) {
      // For example "a\r\nb" passes, while "a\nb" fails at the LF and "a\rb" fails at the CR.
      if (history[i] == u'\r') Require(i + 1 < history.size() && history[i + 1] == u'\n');
      if (history[i] == u'\n') Require(i > 0 && history[i - 1] == u'\r');
    }
  }
}

// Standard UTF-8 by range; for example U+00E9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9. Surrogates
// never arrive, since IsXmlChar turns them into "?".
std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// For example U+1F600: 0x1F600-0x10000 = 0xF600, so the high unit is 0xD800+0x3D = 0xD83D and the
// low one 0xDC00+0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// Digits mix cases, so 0xE9 gives "e9" and 0xB gives "B", and references must be read case-blind;
// the do-while emits at least one digit.
std::string Hex(char32_t code) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789aBcDeF"[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  return digits;
}

// Characters a server's text is made of, the awkward ones included.
constexpr char32_t kCharacters[] = {U'1', U'0', U'.', U' ',  U'\t', U'\r',     U'\n',    U'<',     U'>',
                                    U'&', U'"', U'\'', U']', U'a',  U'\u00e9', U'\u4e2d', U'\U0001F600', U';'};

// The XML 1.0 character ranges: no NUL or other C0 controls but tab, CR and LF, no surrogates, and
// no U+FFFE or U+FFFF.
bool IsXmlChar(char32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Builds each element from the input while appending every chosen character to the caller's
// expected text, so the text the reader must return is known exactly.
class Writer {
 public:
  explicit Writer(FuzzedDataProvider& input) : input_(input) {}

  // The element `name` holding `text` (UTF-16 in `expected`), spelled in
  // the ways a document may spell it.
  std::string Element(std::string_view name, std::u16string& expected) {
    std::string inner;
    const std::size_t count = input_.ConsumeIntegralInRange<std::size_t>(0, 12);
    // Counts open <b> elements: case 4 closes one only if one is open, and the loop after closes
    // the rest, so the markup stays balanced.
    int depth = 0;
    for (std::size_t i = 0; i < count; ++i) {
      switch (input_.ConsumeIntegralInRange(0, 9)) {
        case 0:
          inner += "<!-- a > b -->";
          break;
        case 1:
          inner += "<?note x?>";
          break;
        case 2:
          inner += "<br/>";
          break;
        case 3:
          inner += "<b class=\"x\">";
          ++depth;
          break;
        case 4:
          if (depth > 0) {
            // An end tag may carry a space before ">", so the reader must accept it.
            inner += "</b >";
            --depth;
          }
          break;
        default:
          inner += Character(expected);
      }
    }
    for (; depth > 0; --depth) inner += "</b>";
    // With nothing inside, the element may self-close, and its expected text stays empty.
    if (inner.empty() && input_.ConsumeBool()) return "<" + std::string(name) + " />";
    return "<" + std::string(name) + (input_.ConsumeBool() ? " id='7'>" : ">") + inner + "</" + std::string(name) + ">";
  }

 private:
  std::string Character(std::u16string& expected) {
    char32_t code = input_.PickValueInArray(kCharacters);
    if (input_.ConsumeBool()) {
      // Half the time any code point up to 0x10FFFF; one XML cannot hold becomes "?" in both the
      // document and expected.
      code = input_.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
      if (!IsXmlChar(code)) code = U'?';
    }
    AppendUtf16(expected, code);
    // Four spellings of the same character: a decimal reference, a hex reference, a CDATA section,
    // or literal text.
    switch (input_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
      case 1:
        return "&#x" + Hex(code) + ";";
      case 2:
        // Within CDATA only "]]>" may not appear: one character cannot make it.
        return "<![CDATA[" + Utf8(code) + "]]>";
      default:
        // Only "<" and "&" must be escaped in literal text; ">" and both quotes are written either
        // way, picked by the input.
        if (code == U'<') return "&lt;";
        if (code == U'&') return "&amp;";
        if (code == U'>') return input_.ConsumeBool() ? "&gt;" : ">";
        if (code == U'"') return input_.ConsumeBool() ? "&quot;" : "\"";
        if (code == U'\'') return input_.ConsumeBool() ? "&apos;" : "'";
        return Utf8(code);
    }
  }

  FuzzedDataProvider& input_;
};

std::u16string Trimmed(std::u16string text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// A lone CR, a lone LF and a CR LF pair each become one CR LF; for example "a\rb\nc\r\nd" gives
// "a\r\nb\r\nc\r\nd".
std::u16string WithCrLf(const std::u16string& text) {
  std::u16string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (text[i] == u'\r' || text[i] == u'\n') {
      lines += u"\r\n";
      if (pair) ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

// The size the verdict should accept: 1 to 10 digits after trimming, summed in 64 bits so ten
// digits cannot overflow, then refused if zero or above INT32_MAX. " 42 " gives 42, "2147483648"
// gives nothing.
std::optional<std::int32_t> Size(const std::u16string& text) {
  const std::u16string digits = Trimmed(text);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::int64_t size = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    size = size * 10 + (c - u'0');
  }
  if (size == 0 || size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(size);
}

void CheckWritten(FuzzedDataProvider& input) {
  Writer writer(input);
  std::u16string version;
  std::u16string history;
  std::u16string size;
  // All three elements are written first, so their expected texts are filled before the fields are
  // reordered.
  std::string fields[3] = {writer.Element("version", version), writer.Element("history", history),
                           writer.Element("size", size)};
  // Any order of the three.
  const int order = input.ConsumeIntegralInRange(0, 5);
  // Orders 0 to 5 give the six permutations; for example order 4 swaps 0 with 1 (history, version,
  // size), then 1 with 2 (history, size, version).
  std::swap(fields[0], fields[order % 3]);
  if (order >= 3) std::swap(fields[1], fields[2]);
  // An optional UTF-8 byte order mark, which the reader must skip.
  std::string document = input.ConsumeBool() ? "\xEF\xBB\xBF" : "";
  if (input.ConsumeBool()) document += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  if (input.ConsumeBool()) document += "<!-- the answer -->\n";
  document += "<update server=\"a\" build='2'>\n";
  // A version nested one level deeper must be ignored: the checks below require the direct child's
  // text.
  if (input.ConsumeBool()) document += "<other><version>9</version></other>";
  for (const std::string& field : fields) document += field + "\n  ";
  // A second child of a name does not count.
  if (input.ConsumeBool()) document += "<version>2.0.0.0</version><size>1</size>";
  document += "</update>";
  if (input.ConsumeBool()) document += "\n<!-- end -->\n";

  const auto parsed = zelkora::ParseUpdateDocument(document);
  Require(parsed.has_value());
  // The texts must come back untrimmed, exactly as the writer recorded them.
  Require(parsed->version == version && parsed->history == history && parsed->size == size);

  const zelkora::UpdateAnswer answer = zelkora::JudgeUpdateAnswer(document, kRunning);
  // Latest wins first; otherwise a usable size makes an Offer with the trimmed version and a
  // history trimmed and brought to CR LF; anything else is Failed.
  if (Trimmed(version) == kRunning) {
    Require(answer.verdict == zelkora::UpdateVerdict::Latest);
  } else if (const std::optional<std::int32_t> announced = Size(size)) {
    Require(answer.verdict == zelkora::UpdateVerdict::Offer);
    Require(answer.version == Trimmed(version) && answer.size == *announced);
    Require(answer.history == WithCrLf(Trimmed(history)));
  } else {
    Require(answer.verdict == zelkora::UpdateVerdict::Failed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes are first taken whole as a document, then drive the writer through the
  // provider.
  CheckArbitrary(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzedDataProvider input(data, size);
  CheckWritten(input);
  return 0;
}
