#!/usr/bin/env bash
# A build folder configured for a test, with a loopback update server, a
# forced build number and another publisher, is configured for the release
# as if it were new: none of those values reaches what ./package builds.
# And ./package makes nothing for a signing certificate whose subject names
# no country unless a thumbprint pins it.
# Usage: clean-configuration.sh WORKDIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
cd "$root"
cmake --preset release -B "$work" -DZELKORA_LOOPBACK_UPDATES=ON -DZELKORA_BUILD=999 \
  -DZELKORA_UPDATE_SERVER=http://127.0.0.1:8 "-DZELKORA_SIGNER_SUBJECT=CN=Zelkora Test" >/dev/null
settings=$work/generated/update/UpdateSettings.h
version=$work/src/resources/generated/Version.h
grep -q 'kLoopbackUpdates = true' "$settings" || fail "the test configuration did not take"

scripts/configure-release "$work"
expected_build=$(git rev-list --count HEAD 2>/dev/null || echo 0)
grep -q 'kLoopbackUpdates = false' "$settings" || fail "the release allows plain HTTP to the loopback address"
grep -q 'kUpdateServer = u"https://www.zelkora.org"' "$settings" || fail "the release asks the test's server"
grep -q 'kSignerSubject = u"CN=Zelkora, O=Zelkora' "$settings" || fail "the release trusts the test's publisher"
grep -q "^#define ZELKORA_BUILD $expected_build\$" "$version" || fail "the release keeps the forced build number"

# The check comes before anything is built.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/O=Zelkora/CN=Zelkora" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
export ZELKORA_SIGN_PASSWORD="test only"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signing.pfx" \
  -passout env:ZELKORA_SIGN_PASSWORD
code=0
ZELKORA_SIGN_PFX=$work/signing.pfx ZELKORA_SIGNER_THUMBPRINT= ZELKORA_SIGNER_SUBJECT= ./package >/dev/null 2>"$work/refusal" ||
  code=$?
[[ $code == 2 ]] || fail "./package with a subject without a country ended with $code"
grep -q "names no country" "$work/refusal" || fail "./package did not say why: $(cat "$work/refusal")"
rm -rf "$work"
echo "Release configuration: all checks passed"
