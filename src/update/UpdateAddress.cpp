#include "update/UpdateAddress.h"

#include <array>

namespace zelkora {
namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool SameNoCase(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHostChar(char16_t c) {
  const char16_t lower = AsciiLower(c);
  return (lower >= u'a' && lower <= u'z') || IsDigit(c) || c == u'.' || c == u'-';
}

bool IsPort(std::u16string_view port) {
  if (port.empty() || port.size() > 5) return false;
  for (const char16_t c : port) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Splits "host[:port]" or "[v6][:port]"; false when either part is not
// plain.
bool SplitAuthority(std::u16string_view authority, std::u16string_view& host) {
  std::u16string_view rest;
  if (authority.starts_with(u'[')) {
    const std::size_t close = authority.find(u']');
    if (close == std::u16string_view::npos) return false;
    host = authority.substr(0, close + 1);
    for (const char16_t c : host.substr(1, host.size() - 2)) {
      const char16_t lower = AsciiLower(c);
      if (!IsDigit(c) && !(lower >= u'a' && lower <= u'f') && c != u':' && c != u'.') return false;
    }
    rest = authority.substr(close + 1);
  } else {
    const std::size_t colon = authority.find(u':');
    host = authority.substr(0, colon);
    for (const char16_t c : host) {
      if (!IsHostChar(c)) return false;
    }
    rest = colon == std::u16string_view::npos ? std::u16string_view() : authority.substr(colon);
  }
  if (host.empty() || host == u"[]") return false;
  return rest.empty() || (rest.front() == u':' && IsPort(rest.substr(1)));
}

}  // namespace

bool IsPermittedUpdateAddress(std::u16string_view address, bool loopbackHttp) {
  for (const char16_t c : address) {
    if (c <= u' ' || c >= 0x7F || c == u'\\') return false;
  }
  constexpr std::u16string_view kHttps = u"https://";
  constexpr std::u16string_view kHttp = u"http://";
  const bool secure = StartsWithNoCase(address, kHttps);
  if (!secure && !(loopbackHttp && StartsWithNoCase(address, kHttp))) return false;
  std::u16string_view rest = address.substr(secure ? kHttps.size() : kHttp.size());
  const std::u16string_view authority = rest.substr(0, rest.find_first_of(u"/?#"));
  std::u16string_view host;
  if (!SplitAuthority(authority, host)) return false;
  if (secure) return true;
  constexpr std::array<std::u16string_view, 3> kLoopback{u"127.0.0.1", u"[::1]", u"localhost"};
  for (const std::u16string_view loopback : kLoopback) {
    if (SameNoCase(host, loopback)) return true;
  }
  return false;
}

}  // namespace zelkora
