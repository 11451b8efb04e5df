/*
 * Turns registry sections into a .reg script, trying the ANSI "REGEDIT4" form first and falling
 * back to the UTF-16LE Unicode form. ScriptBuilder collects the lines for one form and returns
 * false as soon as a value has no exact encoding in it; ScriptText runs it over all sections.
 * WriteRegScript also falls back when the finished ANSI text does not encode. Values whose names
 * hold a line break are skipped and reported through leftOut.
 */
#include "system/RegScript.h"

namespace zelkora {
namespace {

enum class ScriptForm : std::uint8_t { Ansi, Unicode };

constexpr std::u16string_view kLineEnd = u"\r\n";
// The registry editor folds byte lists so that no line passes 80 columns.
constexpr std::size_t kFoldColumn = 76;

std::u16string_view Header(ScriptForm form) {
  return form == ScriptForm::Ansi ? u"REGEDIT4" : u"Windows Registry Editor Version 5.00";
}

std::u16string Hex(std::uint64_t number, int minimumDigits, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string text;
  // Pads with leading zeros up to minimumDigits and otherwise writes only the digits needed:
  // Hex(0x1A, 2, true) gives "1A", Hex(5, 8, false) gives "00000005".
  while (number != 0 || static_cast<int>(text.size()) < minimumDigits) {
    text.insert(text.begin(), static_cast<char16_t>(digits[number & 0xF]));
    number >>= 4;
  }
  return text;
}

std::u16string UnitsOf(std::span<const std::uint8_t> bytes) {
  std::u16string units;
  // Pairs bytes low byte first into code units; an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return units;
}

// Whole code units ending with a NUL: the data a string type's import makes
// of a byte list, whatever the form.
bool IsTerminatedText(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0;
}

// A string value that a "text" line gives back exactly: its text, one NUL,
// and no line break (the format has no escape for one).
bool IsPlainText(std::span<const std::uint8_t> bytes) {
  if (!IsTerminatedText(bytes)) return false;
  const std::u16string units = UnitsOf(bytes.first(bytes.size() - 2));
  return units.find_first_of(std::u16string_view(u"\0\r\n", 3)) == std::u16string::npos;
}

class ScriptBuilder {
 public:
  ScriptBuilder(ScriptForm form, const AnsiEncoder& toAnsi) : form_(form), toAnsi_(toAnsi) {}

  // False when a value cannot be written exactly in this form.
  bool Section(const RegScriptSection& section) {
    Line(u"");
    if (!section.comment.empty()) Line(u"; " + section.comment);
    Line(u"[" + section.key + u"]");
    for (const RegValue& value : section.values) {
      if (!RegScriptHoldsName(value.name)) {
        leftOut_.push_back(value.name);
      } else if (!Value(value)) {
        return false;
      }
    }
    return true;
  }

  void Line(std::u16string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }

  const std::u16string& Text() const { return text_; }
  const std::vector<std::u16string>& LeftOut() const { return leftOut_; }

 private:
  bool Value(const RegValue& value) {
    std::u16string line = u"@=";
    if (!value.name.empty()) line = u'"' + EscapeRegString(value.name).append(u"\"=");
    const auto& bytes = value.bytes;
    switch (value.type) {
      case RegType::String:
        if (IsPlainText(bytes)) {
          // The final NUL unit is stripped: the bytes 'A', 0, 0, 0 give the line text "A".
          Line(line + u"\"" + EscapeRegString(UnitsOf(bytes).substr(0, bytes.size() / 2 - 1)) + u"\"");
          return true;
        }
        // Only the Unicode form takes the bytes of a string type as they are.
        if (form_ == ScriptForm::Ansi) return false;
        return HexLine(line + u"hex(1):", bytes);
      case RegType::ExpandString:
      case RegType::MultiString:
        // The type number goes into hex(...) in lowercase hex without padding.
        return StringListLine(line + u"hex(" + Hex(value.type, 1, false) + u"):", bytes);
      case RegType::Dword:
        // A dword: line always imports four bytes, so a DWORD of any other length goes out as a
        // hex(4) list that keeps its exact bytes.
        if (bytes.size() == 4) {
          const std::uint32_t number = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
          Line(line + u"dword:" + Hex(number, 8, false));
          return true;
        }
        return HexLine(line + u"hex(4):", bytes);
      case RegType::Binary:
        return HexLine(line + u"hex:", bytes);
      default:
        return HexLine(line + u"hex(" + Hex(value.type, 1, false) + u"):", bytes);
    }
  }

  // In the old form the import reads these lists as ANSI text and turns them
  // into UTF-16; the Unicode form takes the bytes as stored.
  bool StringListLine(std::u16string prefix, std::span<const std::uint8_t> bytes) {
    if (form_ == ScriptForm::Unicode) return HexLine(std::move(prefix), bytes);
    // The ANSI form needs whole UTF-16 units ending in a NUL, and a character with no exact ANSI
    // counterpart fails the whole form, which makes WriteRegScript retry in Unicode.
    if (!IsTerminatedText(bytes)) return false;
    const std::optional<std::string> ansi = toAnsi_(UnitsOf(bytes));
    if (!ansi) return false;
    return HexLine(std::move(prefix), {reinterpret_cast<const std::uint8_t*>(ansi->data()), ansi->size()});
  }

  bool HexLine(std::u16string line, std::span<const std::uint8_t> bytes) {
    // column tracks the width of the current line: each byte adds three ("XX,"), and once the
    // width reaches kFoldColumn the line breaks with a backslash and goes on indented by two
    // spaces. The last byte gets no comma, so a list never ends with one.
    std::size_t column = line.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      line += Hex(bytes[i], 2, true);
      if (i + 1 == bytes.size()) break;
      line += u',';
      column += 3;
      if (column >= kFoldColumn) {
        line += u"\\\r\n  ";
        column = 2;
      }
    }
    Line(line);
    return true;
  }

  ScriptForm form_;
  // Held by reference, so the encoder must outlive the builder; ScriptText keeps both within one
  // call.
  const AnsiEncoder& toAnsi_;
  std::u16string text_;
  std::vector<std::u16string> leftOut_;
};

std::optional<std::u16string> ScriptText(std::span<const RegScriptSection> sections, ScriptForm form,
                                         const AnsiEncoder& toAnsi, std::vector<std::u16string>* leftOut) {
  ScriptBuilder builder(form, toAnsi);
  builder.Line(Header(form));
  for (const RegScriptSection& section : sections) {
    if (!builder.Section(section)) return std::nullopt;
  }
  // Names are only reported for an attempt that finished, and a later Unicode attempt overwrites
  // them.
  if (leftOut != nullptr) *leftOut = builder.LeftOut();
  return builder.Text();
}

}  // namespace

std::u16string EscapeRegString(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit == u'\\' || unit == u'"') escaped += u'\\';
    escaped += unit;
  }
  return escaped;
}

bool RegScriptHoldsName(std::u16string_view name) { return name.find_first_of(u"\r\n") == std::u16string_view::npos; }

std::vector<std::uint8_t> WriteRegScript(std::span<const RegScriptSection> sections, const AnsiEncoder& toAnsi,
                                         std::vector<std::u16string>* leftOut) {
  // Cleared first, so a call whose sections leave nothing out reports no names from an earlier
  // call.
  if (leftOut != nullptr) leftOut->clear();
  if (const auto text = ScriptText(sections, ScriptForm::Ansi, toAnsi, leftOut)) {
    if (const std::optional<std::string> ansi = toAnsi(*text)) return {ansi->begin(), ansi->end()};
  }
  const std::optional<std::u16string> text = ScriptText(sections, ScriptForm::Unicode, toAnsi, leftOut);
  // The bytes start with FF FE, the UTF-16LE byte order mark, followed by each unit low byte
  // first.
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  bytes.reserve(2 + text->size() * 2);
  for (const char16_t unit : *text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace zelkora
