#pragma once
// Whose signature a downloaded setup program carries, and whether that is
// the product's own publisher.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelkora {

// The signing certificate as the system read it after trusting it.
struct Signer {
  // The subject's attributes by their short names: CN, O, OU, L, S, C.
  std::map<std::u16string, std::u16string> subject;
  // SHA-1 of the certificate in hexadecimal, as Windows shows thumbprints.
  std::u16string thumbprint;
};

// The product's publisher, as the build names it.
struct Publisher {
  // "CN=Zelkora, O=Zelkora, C=DE": every attribute named must match.
  // Without a thumbprint it names all of the certificate's.
  std::u16string subject;
  // Optional: pins one certificate.
  std::u16string thumbprint;
};

// "CN=A, O=B, Inc., C=DE" into its attributes; a comma starts a new one
// only before a known name and "=", so values keep their commas. ST is
// read as S. Nullopt for text without a common name, with an unknown
// name or an empty value.
std::optional<std::vector<std::pair<std::u16string, std::u16string>>> ParseSubject(std::u16string_view text);

// True when every attribute of the publisher's subject equals the signer's
// and, where the publisher names a thumbprint, the thumbprints agree
// (blanks, colons and case aside). Without a thumbprint the publisher must
// name the signer's whole subject, its country included. A subject that
// cannot be read matches nobody.
bool IsPublisher(const Signer& signer, const Publisher& publisher);

}  // namespace zelkora
