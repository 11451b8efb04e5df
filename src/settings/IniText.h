#pragma once
// The INI syntax as the system's profile functions read it, for what those
// functions cannot do: read every copy of a repeated section, and store key
// names that the syntax would change.
//
// A line is a section header ("[name]"), a comment (";..."), blank, or a
// key line "key=value" with blanks trimmed around key and value; a line
// without "=" is a key with no value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkora {

struct IniLine {
  std::u16string key;
  std::u16string value;

  bool operator==(const IniLine&) const = default;
};

// The name of a section header line, blanks trimmed; nullopt for any other
// line.
std::optional<std::u16string_view> IniSectionHeader(std::u16string_view line);
// The key and value of a key line; nullopt for headers, comments and blank
// lines.
std::optional<IniLine> IniKeyLine(std::u16string_view line);

// Where the copies of one section lie: for each copy, its header's line
// index and the index just past its last line. Section names match as the
// system matches names, ignoring case.
struct IniLineRange {
  std::size_t header;
  std::size_t end;
};
std::vector<IniLineRange> IniSectionCopies(const std::vector<std::u16string_view>& lines, std::u16string_view section);
// The key lines of every copy, in file order.
std::vector<IniLine> IniSectionLines(const std::vector<std::u16string_view>& lines, std::u16string_view section);
// `text` cut at line ends (CR LF, LF or CR), without them.
std::vector<std::u16string_view> IniSplitLines(std::u16string_view text);

// Key names. The profile functions trim blanks around a key, take a key
// starting with ";" for a comment and one starting with "[" for a header,
// and end a key at the first "=". A name that would suffer, or that holds
// the escape character "%", is stored with those characters as "%XXXX"
// (the UTF-16 code unit in hex); other names are stored as they are, so a
// file written before the escape still loads. `asciiOnly` escapes every
// code unit beyond ASCII too, for a file in an ANSI code page.
std::u16string EscapeIniKey(std::u16string_view name, bool asciiOnly);
// Turns each "%XXXX" back into its code unit; any other "%" stays.
std::u16string UnescapeIniKey(std::u16string_view key);

}  // namespace zelkora
