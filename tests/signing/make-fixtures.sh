#!/usr/bin/env bash
# Signed setup programs for the signature tests, made fresh each run with a
# throwaway root that only the test's Wine prefix trusts:
#   product.exe   signed by the product's certificate
#   other.exe     signed by another publisher under the same trusted root
#   impostor.exe  the product's subject on another certificate of that root
#   stranger.exe  the product's subject, self-signed, trusted by nobody
#   server.exe    the product's subject under that root, its certificate
#                 for server authentication only
#   anyuse.exe    the product's subject under that root, its certificate
#                 naming no usage at all
#   altered.exe   product.exe with one byte changed after signing
#   unsigned.exe  no signature
# publisher.txt holds the product's subject and thumbprint, one a line.
# Usage: make-fixtures.sh OUTDIR PAYLOAD.exe     (Wine environment set up)
#        make-fixtures.sh --untrust OUTDIR
set -euo pipefail

root_key() { echo "HKLM\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$1"; }

if [[ ${1:-} == --untrust ]]; then
  [[ -f $2/root.thumbprint ]] && wine reg delete "$(root_key "$(cat "$2/root.thumbprint")")" /f >/dev/null 2>&1
  rm -rf "$2"
  exit 0
fi

out=$1
payload=$(realpath "$2")
rm -rf "$out"
mkdir -p "$out/keys"
cd "$out/keys"

thumbprint() { openssl x509 -in "$1" -noout -fingerprint -sha1 | sed 's/.*=//; s/://g'; }
usage() { printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n%s' "$1" >"$2"; }
usage $'extendedKeyUsage=codeSigning\n' product.ext
usage $'extendedKeyUsage=serverAuth\n' server.ext
usage '' anyuse.ext

openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.crt -days 2 -subj "/CN=Zelkora Test Root" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
product_subject="/C=DE/O=Zelkora Test/CN=Zelkora Test Publisher"
leaf() {  # NAME SUBJECT [USAGE]: a certificate under the root, for code signing unless USAGE says otherwise
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  openssl x509 -req -in "$1.csr" -CA root.crt -CAkey root.key -CAcreateserial -days 2 -extfile "${3:-product}.ext" \
    -out "$1.crt" 2>/dev/null
}
leaf product "$product_subject"
leaf other "/C=DE/O=Other Test/CN=Other Test Publisher"
leaf impostor "$product_subject"
leaf server "$product_subject" server
leaf anyuse "$product_subject" anyuse
openssl req -x509 -newkey rsa:2048 -nodes -keyout stranger.key -out stranger.crt -days 2 -subj "$product_subject" \
  -addext "extendedKeyUsage=codeSigning" 2>/dev/null

for signer in product other impostor stranger server anyuse; do
  osslsigncode sign -certs "$signer.crt" -key "$signer.key" -n "Zelkora setup" -in "$payload" -out "../$signer.exe" >/dev/null
  [[ -s ../$signer.exe ]] || { echo "could not sign with $signer" >&2; exit 1; }
done
cp "$payload" ../unsigned.exe
cp ../product.exe ../altered.exe
printf 'X' | dd of=../altered.exe bs=1 seek=1024 conv=notrunc status=none
printf '%s\n%s\n' "CN=Zelkora Test Publisher, O=Zelkora Test, C=DE" "$(thumbprint product.crt)" >../publisher.txt

# The system store keeps a certificate as a serialized property: id 32
# (the encoded certificate), encoding 1, length, then the DER bytes.
openssl x509 -in root.crt -outform DER -out root.der
blob=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); print((struct.pack("<III",32,1,len(d))+d).hex())' root.der)
thumbprint root.crt >../root.thumbprint
wine reg add "$(root_key "$(cat ../root.thumbprint)")" /v Blob /t REG_BINARY /d "$blob" /f >/dev/null
