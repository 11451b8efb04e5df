#include "model/PathRules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zelkora {
namespace {

TEST(PathRules, AsciiLettersOnly) {
  for (unsigned c = 0; c < 0x10000; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    ASSERT_EQ(IsAsciiLetter(static_cast<char16_t>(c)), letter) << c;
  }
}

TEST(PathRules, LooksLikePath) {
  struct Case {
    std::u16string text;
    bool path;
  };
  const Case cases[] = {
      {u"C:\\", true},
      {u"C:", true},
      {u" D:\\Tools ", true},
      {u"\t\r\nz:\\x\x01", true},
      {u"\\Windows", true},
      {u"\\\\server\\share", false},
      {u"C:foo", false},
      {u"c:/x", false},
      {u"\"C:\\x\"", false},
      {u"%SystemRoot%", false},
      {u"\\", false},
      {u"", false},
      {u"   ", false},
      {u"1:\\", false},
      {u"\u00C9:\\", false},
      {u"\xFF41:\\", false},  // fullwidth a
      {u"C:\\ x", true},
      {u"C: ", true},
      {u"https://x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikePath(c.text), c.path) << testing::PrintToString(c.text);
}

// A directory tree keyed by upper-cased pattern; each pattern answers a
// first match. Records every search.
class FakeLookup {
 public:
  explicit FakeLookup(std::map<std::u16string, std::u16string> entries) : entries_(std::move(entries)) {}

  FindFirstNameFn Fn() {
    return [this](std::u16string_view pattern) -> std::optional<std::u16string> {
      searches.emplace_back(pattern);
      std::u16string key(pattern);
      for (auto& c : key) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
      const auto found = entries_.find(key);
      if (found == entries_.end()) return std::nullopt;
      return found->second;
    };
  }

  std::vector<std::u16string> searches;

 private:
  std::map<std::u16string, std::u16string> entries_;
};

TEST(PathRules, ResolveLongPath) {
  const std::map<std::u16string, std::u16string> entries{
      {u"C:\\PROGRA~1", u"Program Files"},
      {u"C:\\PROGRAM FILES\\COMMON~1", u"Common Files"},
      {u"C:\\PROGRAM FILES\\COMMON*", u"Common Files"},
      {u"\\\\SRV\\SHARE\\LONGDI~1", u"Long Directory"},
      {u"\\WINDOWS", u"Windows"},
      {u"C:\\PROGRAM FILES\\X", u"x"},
  };
  struct Case {
    std::u16string path;
    std::u16string resolved;
  };
  const Case cases[] = {
      {u"C:\\PROGRA~1\\COMMON~1", u"C:\\Program Files\\Common Files"},
      {u"C:\\PROGRA~1\\NoSuch\\X", u"C:\\Program Files\\NoSuch\\X"},
      {u"C:\\PROGRA~1\\", u"C:\\Program Files\\"},
      {u"c:\\progra~1", u"c:\\Program Files"},
      {u"C:\\PROGRA~1\\Common*", u"C:\\Program Files\\Common Files"},
      {u"C:\\PROGRA~1\\\\x", u"C:\\Program Files\\\\x"},
      {u"C:", u"C:"},
      {u"C:\\", u"C:\\"},
      {u"", u""},
      {u"\\\\srv\\share\\longdi~1\\f", u"\\\\srv\\share\\Long Directory\\f"},
      {u"\\\\srv\\share", u"\\\\srv\\share"},
      {u"\\\\srv", u"\\\\srv"},
      {u"\\windows\\", u"\\Windows\\"},
      {u"nosuch", u"nosuch"},
  };
  for (const Case& c : cases) {
    FakeLookup lookup(entries);
    EXPECT_EQ(ResolveLongPath(c.path, lookup.Fn()), c.resolved) << testing::PrintToString(c.path);
  }
}

TEST(PathRules, ResolveLongPathStopsSearchingAtTheFirstMiss) {
  FakeLookup lookup(std::map<std::u16string, std::u16string>{{u"C:\\PROGRA~1", u"Program Files"}});
  EXPECT_EQ(ResolveLongPath(u"C:\\PROGRA~1\\a\\PROGRA~1", lookup.Fn()), u"C:\\Program Files\\a\\PROGRA~1");
  EXPECT_EQ(lookup.searches, (std::vector<std::u16string>{u"C:\\PROGRA~1", u"C:\\Program Files\\a"}));
}

}  // namespace
}  // namespace zelkora
