#pragma once
// The signed programs that make-fixtures.sh made for this run; ctest names
// their folder in ZELKORA_SIGNING_FIXTURES.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "system/Publisher.h"

namespace zelkora::testing {

inline std::filesystem::path SigningFixtures() {
  const char* folder = std::getenv("ZELKORA_SIGNING_FIXTURES");
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// "product" names product.exe.
inline std::filesystem::path SignedProgram(const std::string& name) { return SigningFixtures() / (name + ".exe"); }

// The product's publisher in this run: the subject and thumbprint of its
// throwaway certificate.
inline Publisher TestPublisher() {
  std::ifstream file(SigningFixtures() / "publisher.txt");
  std::string subject, thumbprint;
  std::getline(file, subject);
  std::getline(file, thumbprint);
  return {std::u16string(subject.begin(), subject.end()), std::u16string(thumbprint.begin(), thumbprint.end())};
}

}  // namespace zelkora::testing
