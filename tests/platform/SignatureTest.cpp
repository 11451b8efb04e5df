#include "platform/Signature.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/UniqueHandle.h"
#include "platform/WideText.h"
#include "signing/SignedFixtures.h"

namespace zelkora::platform {
namespace {

std::optional<Signer> SignerOf(const std::string& name) {
  const std::filesystem::path file = testing::SignedProgram(name);
  const FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle.Valid()) {
    ADD_FAILURE() << "no fixture " << file.string() << " (ctest makes them)";
    return std::nullopt;
  }
  return TrustedSigner(handle.Get(), ToUtf16(file.wstring()));
}

// Wine's WinVerifyTrust lets an unknown root and a certificate for another
// usage pass; the checks behind it must not.
TEST(Signature, OnlyAnIntactFileSignedUnderATrustedRootHasASigner) {
  struct Case {
    const char* name;
    bool trusted;
  };
  const Case cases[] = {{"product", true},   {"other", true},    {"impostor", true},
                        {"stranger", false}, {"altered", false}, {"unsigned", false},
                        {"server", false},   {"anyuse", false}};
  for (const Case& c : cases) EXPECT_EQ(SignerOf(c.name).has_value(), c.trusted) << c.name;
}

TEST(Signature, TheSignerIsReadFromTheSigningCertificate) {
  const std::optional<Signer> signer = SignerOf("product");
  ASSERT_TRUE(signer);
  const std::map<std::u16string, std::u16string> subject = {
      {u"CN", u"Zelkora Test Publisher"}, {u"O", u"Zelkora Test"}, {u"C", u"DE"}};
  EXPECT_EQ(signer->subject, subject);
  EXPECT_EQ(signer->thumbprint, testing::TestPublisher().thumbprint);
  const std::optional<Signer> impostor = SignerOf("impostor");
  ASSERT_TRUE(impostor);
  EXPECT_EQ(impostor->subject, subject);
  EXPECT_NE(impostor->thumbprint, signer->thumbprint);
}

}  // namespace
}  // namespace zelkora::platform
