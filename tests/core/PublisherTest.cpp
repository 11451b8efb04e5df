#include "system/Publisher.h"

#include <gtest/gtest.h>

namespace zelkora {
namespace {

using Attributes = std::vector<std::pair<std::u16string, std::u16string>>;

TEST(Publisher, SubjectTextIsReadIntoAttributes) {
  struct Case {
    std::u16string_view text;
    std::optional<Attributes> expected;
  };
  const Case cases[] = {
      {u"CN=Zelkora", Attributes{{u"CN", u"Zelkora"}}},
      {u" CN = Zelkora ,O=Zelkora Ltd,C=DE", Attributes{{u"CN", u"Zelkora"}, {u"O", u"Zelkora Ltd"}, {u"C", u"DE"}}},
      // A comma before anything but a known name belongs to the value.
      {u"CN=Zelkora, O=Example, Inc., ST=Bavaria",
       Attributes{{u"CN", u"Zelkora"}, {u"O", u"Example, Inc."}, {u"S", u"Bavaria"}}},
      {u"O=Zelkora", std::nullopt},
      {u"", std::nullopt},
      {u"CN=", std::nullopt},
      {u"E=mail@example.org, CN=Zelkora", std::nullopt},
      {u"Zelkora", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSubject(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// A subject alone must be the whole one, its country included; a pinned
// thumbprint lets a part of it do.
TEST(Publisher, EveryNamedAttributeAndAPinnedThumbprintMustMatch) {
  const Signer signer{{{u"CN", u"Zelkora"}, {u"O", u"Zelkora Ltd"}, {u"C", u"DE"}}, u"0A1B2C3D"};
  struct Case {
    Publisher publisher;
    bool matches;
  };
  const Case cases[] = {
      {{u"CN=Zelkora", u""}, false},
      {{u"CN=Zelkora, O=Zelkora Ltd", u""}, false},
      {{u"CN=Zelkora, C=DE", u""}, false},
      {{u"CN=Zelkora, O=Zelkora Ltd, C=DE", u""}, true},
      {{u"C=DE, CN=Zelkora, O=Zelkora Ltd", u""}, true},
      {{u"CN=Zelkora, O=Zelkora Ltd, C=FR", u""}, false},
      {{u"CN=Zelkora", u"0A1B2C3D"}, true},
      {{u"CN=Zelkora, O=Zelkora Ltd, C=DE", u"0a 1b:2c 3d"}, true},
      {{u"CN=Zelkora, O=Zelkora Ltd, C=DE", u"0A1B2C3E"}, false},
      {{u"CN=zelkora", u""}, false},
      {{u"CN=Zelkora, O=Other", u""}, false},
      {{u"CN=Zelkora, L=Berlin", u""}, false},
      {{u"", u"0A1B2C3D"}, false},
      {{u"O=Zelkora Ltd", u""}, false},
  };
  for (const Case& c : cases) {
    const std::u16string& s = c.publisher.subject;
    EXPECT_EQ(IsPublisher(signer, c.publisher), c.matches) << std::string(s.begin(), s.end());
  }
}

}  // namespace
}  // namespace zelkora
