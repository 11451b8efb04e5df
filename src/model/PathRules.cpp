#include "model/PathRules.h"

#include <array>
#include <cstdint>

namespace zelkora {
namespace {

constexpr char16_t kBackslash = u'\\';

constexpr std::array<std::uint64_t, 4> MakeLetterTable() {
  std::array<std::uint64_t, 4> table{};
  for (unsigned c = 0; c < 256; ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) table[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  return table;
}

constexpr std::array<std::uint64_t, 4> kLetters = MakeLetterTable();

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

// "C:", or "\\server\share" up to the backslash behind the share name;
// empty for every other form.
std::u16string_view DrivePrefix(std::u16string_view path) {
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 2);
  if (path.size() >= 2 && path[0] == kBackslash && path[1] == kBackslash) {
    const std::size_t serverEnd = path.find(kBackslash, 2);
    if (serverEnd == std::u16string_view::npos) return path;
    const std::size_t shareEnd = path.find(kBackslash, serverEnd + 1);
    return shareEnd == std::u16string_view::npos ? path : path.substr(0, shareEnd);
  }
  return {};
}

bool IsDotComponent(std::u16string_view component) { return component == u"." || component == u".."; }

}  // namespace

bool IsAsciiLetter(char16_t c) { return c < 256 && ((kLetters[c / 64] >> (c % 64)) & 1) != 0; }

bool LooksLikePath(std::u16string_view s) {
  s = TrimBlanks(s);
  if (s.size() >= 3 && IsAsciiLetter(s[0]) && s[1] == u':' && s[2] == kBackslash) return true;
  if (s.size() >= 2 && s[0] == kBackslash && s[1] != kBackslash) return true;
  return s.size() == 2 && IsAsciiLetter(s[0]) && s[1] == u':';
}

std::u16string ResolveLongPath(std::u16string_view path, const FindFirstNameFn& findFirstName) {
  std::u16string resolved(DrivePrefix(path));
  if (path.size() <= resolved.size()) return std::u16string(path);
  std::u16string_view rest = path.substr(resolved.size());
  if (rest.front() == kBackslash) {
    resolved += kBackslash;
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const std::size_t end = rest.find(kBackslash);
    const std::u16string_view component = rest.substr(0, end);
    if (IsDotComponent(component)) {
      // A search for "x\." or "x\.." answers with the name of the folder
      // it lands in, which would replace the dots: they stay as written.
      resolved += component;
    } else {
      // An empty component (a doubled backslash) names no entry: a search
      // for a path ending in a backslash finds nothing.
      const std::optional<std::u16string> name =
          component.empty() ? std::nullopt : findFirstName(resolved + std::u16string(component));
      if (!name) return resolved + std::u16string(rest);
      resolved += *name;
    }
    if (end == std::u16string_view::npos) break;
    resolved += kBackslash;
    rest.remove_prefix(end + 1);
  }
  return resolved;
}

}  // namespace zelkora
