#!/usr/bin/env bash
# Makes a throwaway code-signing certificate for builds without a key of their
# own: a test root (root.crt, the only certificate to trust when verifying)
# and a signer under it, as signer.p12 with a random password in signer.pass.
# Done once per folder; the folder lives in the build tree and is never
# committed.
#   make-test-certificate.sh <folder>
set -euo pipefail
set +x
dir="$(realpath -m "$1")"
[ -f "$dir/signer.p12" ] && [ -f "$dir/root.crt" ] && exit 0
mkdir -p "$dir"
work="$(mktemp -d "$dir/.making.XXXXXX")"
trap 'rm -rf "$work"' EXIT
umask 077
cd "$work"

cat >ext.cnf <<'CNF'
[root]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
quiet() { "$@" >/dev/null 2>&1 || { echo "make-test-certificate: $1 failed" >&2; exit 1; }; }
quiet openssl req -x509 -newkey rsa:3072 -nodes -keyout root.key -out root.crt -days 30 \
    -subj "/O=KORIV build/CN=KORIV test root (not trusted anywhere)" -extensions root -config <(cat /etc/ssl/openssl.cnf ext.cnf)
quiet openssl req -newkey rsa:3072 -nodes -keyout signer.key -out signer.csr \
    -subj "/O=KORIV build/CN=KORIV test signer"
quiet openssl x509 -req -in signer.csr -CA root.crt -CAkey root.key -CAcreateserial \
    -out signer.crt -days 30 -extfile ext.cnf -extensions signer
openssl rand -hex 24 >signer.pass
quiet openssl pkcs12 -export -inkey signer.key -in signer.crt -certfile root.crt \
    -out signer.p12 -passout file:signer.pass
mv root.crt signer.crt signer.p12 signer.pass "$dir/"
