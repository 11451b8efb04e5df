/*
 * Checks a file's Authenticode signature with WinVerifyTrust and, for a trusted file, reads the
 * first signer's certificate into a Signer holding the subject's name attributes and a SHA-1
 * thumbprint. TrustedSigner runs the verify action, passes the resulting state to ReadSigner, then
 * closes that state on every path. ReadSigner refuses a signer whose chain shows a fault in
 * kChainFaults, then has ValidForCodeSigning demand the code-signing usage and build a fresh chain
 * for it. NameAttribute and Thumbprint fill the result, and a certificate without a thumbprint
 * gives nullopt.
 */
#include "platform/Signature.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/WideText.h"

namespace zelkora::platform {
namespace {

// Pairs the short name used as the key in Signer's subject with the OID of the attribute read from
// the certificate.
struct SubjectAttribute {
  std::u16string_view name;
  const char* oid;
};

// An attribute the certificate lacks comes back empty and is left out of the subject, so the
// subject holds between zero and six entries.
constexpr std::array<SubjectAttribute, 6> kAttributes = {{
    {u"CN", szOID_COMMON_NAME},
    {u"O", szOID_ORGANIZATION_NAME},
    {u"OU", szOID_ORGANIZATIONAL_UNIT_NAME},
    {u"L", szOID_LOCALITY_NAME},
    {u"S", szOID_STATE_OR_PROVINCE_NAME},
    {u"C", szOID_COUNTRY_NAME},
}};

// Faults of the signer's chain that Windows' policy refuses. Wine's
// WinVerifyTrust answers success without applying them, so they are checked
// here too; on Windows a trusted file never shows one.
constexpr DWORD kChainFaults = CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN |
                               CERT_TRUST_IS_NOT_SIGNATURE_VALID | CERT_TRUST_IS_REVOKED | CERT_TRUST_IS_CYCLIC |
                               CERT_TRUST_IS_NOT_VALID_FOR_USAGE;

// CertGetNameStringW returns the count including the terminating null, so 1 means an empty name
// and only more than 1 gives text; the buffer holds at most 511 characters plus the terminator.
std::u16string NameAttribute(PCCERT_CONTEXT certificate, const char* oid) {
  std::array<wchar_t, 512> buffer{};
  const DWORD length = CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, const_cast<char*>(oid), buffer.data(),
                                          static_cast<DWORD>(buffer.size()));
  return length > 1 ? AsUtf16(buffer.data()) : std::u16string();
}

// Each byte gives two upper-case hex digits, high nibble first: 0x3A gives 3 from 0x3A >> 4 and A
// from 0x3A & 0x0F, so 20 bytes give 40 characters. Empty when the hash cannot be read.
std::u16string Thumbprint(PCCERT_CONTEXT certificate) {
  std::array<BYTE, 20> hash{};
  DWORD size = static_cast<DWORD>(hash.size());
  if (!CertGetCertificateContextProperty(certificate, CERT_SHA1_HASH_PROP_ID, hash.data(), &size)) return {};
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string hex;
  for (DWORD i = 0; i < size; ++i) {
    hex.push_back(kDigits[hash[i] >> 4]);
    hex.push_back(kDigits[hash[i] & 0x0F]);
  }
  return hex;
}

// Deleter for the unique_ptr below, so the chain context is freed on every return after it is
// built.
struct ChainRelease {
  void operator()(PCCERT_CHAIN_CONTEXT chain) const { CertFreeCertificateChain(chain); }
};

// The certificate names code signing among its extended key usages (one
// without that extension would be valid for anything: refused), and its
// chain, built asking for that usage, holds no fault. Wine's chain for the
// signature does not ask for it, so it is asked here on every system.
bool ValidForCodeSigning(PCCERT_CONTEXT certificate) {
  // Sizing call first, then the filling call. The size check guarantees cUsageIdentifier can be
  // read. CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG looks only at the certificate's extension, not at
  // usage properties set in a store.
  DWORD size = 0;
  if (!CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, nullptr, &size) ||
      size < sizeof(CERT_ENHKEY_USAGE))
    return false;
  const auto buffer = std::make_unique<BYTE[]>(size);
  auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.get());
  if (!CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, usage, &size)) return false;
  bool named = false;
  for (DWORD i = 0; i < usage->cUsageIdentifier; ++i)
    named = named || std::string_view(usage->rgpszUsageIdentifier[i]) == szOID_PKIX_KP_CODE_SIGNING;
  if (!named) return false;

  // Copied into a writable array because rgpszUsageIdentifier takes non-const LPSTR pointers.
  char codeSigning[] = szOID_PKIX_KP_CODE_SIGNING;
  LPSTR usages[] = {codeSigning};
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof(parameters);
  // AND with one identifier: the chain must allow code signing.
  parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
  parameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // A null engine uses the default chain engine, and a null time means the current time. The
  // certificate's own store lets the builder find intermediates that came with the signature.
  if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &parameters, 0, nullptr, &chain))
    return false;
  const std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainRelease> owned(chain);
  // Only the bits in kChainFaults reject; any other status bit is left to WinVerifyTrust's
  // verdict.
  return (owned->TrustStatus.dwErrorStatus & kChainFaults) == 0;
}

// The first signer's certificate, once its chain holds no fault.
std::optional<Signer> ReadSigner(HANDLE state) {
  CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
  if (provider == nullptr) return std::nullopt;
  // Signer index 0 and no countersigner: the primary signature only.
  CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
  if (signer == nullptr || signer->pChainContext == nullptr) return std::nullopt;
  if ((signer->pChainContext->TrustStatus.dwErrorStatus & kChainFaults) != 0) return std::nullopt;
  // Certificate index 0 of the signer's chain is the signing certificate itself.
  CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
  if (certificate == nullptr || certificate->pCert == nullptr) return std::nullopt;
  if (!ValidForCodeSigning(certificate->pCert)) return std::nullopt;
  Signer found;
  for (const SubjectAttribute& attribute : kAttributes) {
    std::u16string value = NameAttribute(certificate->pCert, attribute.oid);
    if (!value.empty()) found.subject.emplace(attribute.name, std::move(value));
  }
  found.thumbprint = Thumbprint(certificate->pCert);
  if (found.thumbprint.empty()) return std::nullopt;
  return found;
}

}  // namespace

// The file is given both by handle and by path. Revocation is checked over the whole chain except
// its root (WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT).
std::optional<Signer> TrustedSigner(HANDLE file, std::u16string_view path) {
  const std::wstring widePath = ToWide(path);
  WINTRUST_FILE_INFO fileInfo{};
  fileInfo.cbStruct = sizeof(fileInfo);
  fileInfo.pcwszFilePath = widePath.c_str();
  fileInfo.hFile = file;
  WINTRUST_DATA data{};
  data.cbStruct = sizeof(data);
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &fileInfo;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  // INVALID_HANDLE_VALUE as the window means that no user is present to be asked.
  const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  std::optional<Signer> signer;
  // The signer is read only when the verdict is success; any other status gives nullopt.
  if (status == ERROR_SUCCESS) signer = ReadSigner(data.hWVTStateData);
  // The verification keeps state until it is closed, whatever it found.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  // The result of the close call is not checked; the answer is already decided.
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return signer;
}

}  // namespace zelkora::platform
