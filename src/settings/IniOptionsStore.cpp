/*
 * Maps each options section onto one INI section name and passes single values straight to the
 * IIniFile as text, with integers written and parsed as decimal. Whole-section reads unescape
 * every key and parse every value. Whole-section writes escape the keys and hand the full list to
 * the file in one call, so the file replaces the section. Keys are escaped to ASCII only when the
 * file does not hold Unicode.
 */
#include "settings/IniOptionsStore.h"

#include <limits>

#include "base/TextServices.h"

namespace zelkora {
namespace {

// Settings, and any kind value outside the enum, fall through to "Zelkora"; a toolbar named
// "tbMain" gets "Toolbars_tbMain".
std::u16string SectionName(OptionsSection section) {
  switch (section.kind) {
    case OptionsSection::Kind::Exclusions:
      return u"Exclusions";
    case OptionsSection::Kind::Toolbar:
      return u"Toolbars_" + std::u16string(section.toolbar);
    case OptionsSection::Kind::Settings:
      break;
  }
  return u"Zelkora";
}

}  // namespace

// No blanks are trimmed, so " 5" gives nullopt, and an empty text or a bare sign fails at the
// length check. "-2147483648" reaches 2147483648, the limit allowed in the loop, and is negated
// into range. "2147483648" passes the loop but is refused after it.
std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < u'0' || text[at] > u'9') return std::nullopt;
    value = value * 10 + (text[at] - u'0');
    // Stops at the first digit past the limit, so a long run of digits cannot overflow the 64-bit
    // sum.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> IniOptionsStore::ReadInteger(OptionsSection section, std::u16string_view name) const {
  // A missing key and a text that is no number both come back as nullopt.
  const std::optional<std::u16string> text = file_->ReadString(SectionName(section), name);
  if (!text) return std::nullopt;
  return ParseInteger(*text);
}

std::optional<std::u16string> IniOptionsStore::ReadText(OptionsSection section, std::u16string_view name) const {
  return file_->ReadString(SectionName(section), name);
}

std::vector<StoredInteger> IniOptionsStore::ReadIntegers(OptionsSection section) const {
  std::vector<StoredInteger> values;
  for (const IniLine& line : file_->ReadSection(SectionName(section))) {
    // The value stays nullopt when its text is no number.
    values.push_back({UnescapeIniKey(line.key), ParseInteger(line.value)});
  }
  return values;
}

void IniOptionsStore::WriteInteger(OptionsSection section, std::u16string_view name, std::int32_t value) {
  file_->WriteString(SectionName(section), name, DecimalText(value));
}

void IniOptionsStore::WriteText(OptionsSection section, std::u16string_view name, std::u16string_view text) {
  file_->WriteString(SectionName(section), name, text);
}

void IniOptionsStore::ReplaceIntegers(OptionsSection section, const std::vector<NamedInteger>& values) {
  // A file without Unicode gets every code unit beyond ASCII written as %XXXX.
  const bool asciiOnly = !file_->HoldsUnicode();
  std::vector<IniLine> lines;
  lines.reserve(values.size());
  for (const NamedInteger& value : values) lines.push_back({EscapeIniKey(value.name, asciiOnly), DecimalText(value.value)});
  file_->WriteSection(SectionName(section), lines);
}

}  // namespace zelkora
