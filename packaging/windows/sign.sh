#!/usr/bin/env bash
# Signs Windows files (exe, DLL, MSI) in place with osslsigncode (Authenticode,
# SHA-256).
#   sign.sh <test-signing folder> <file>...
# The key never comes from the repository; it is named by the environment:
#   KORIV_SIGN_PKCS12 + KORIV_SIGN_PASSWORD_FILE   a PKCS#12 file and a file
#                                                  holding its password
#   KORIV_SIGN_PKCS11_URI + KORIV_SIGN_PKCS11_MODULE + KORIV_SIGN_CERT
#                                                  a key on a token, its module
#                                                  and the certificate chain
#   KORIV_SIGN_TIMESTAMP_URL                       an RFC 3161 server (optional)
# With none of them, a throwaway test certificate is used, made once by
# make-test-certificate.sh in the test-signing folder under a root of its own.
# Nothing here prints a password or a key: osslsigncode reads the password
# from its file and is given only paths and the URI.
set -euo pipefail
set +x
here="$(cd "$(dirname "$0")" && pwd)"
test_dir="$1"
shift

key=()
if [ -n "${KORIV_SIGN_PKCS12:-}" ]; then
    [ -n "${KORIV_SIGN_PASSWORD_FILE:-}" ] || { echo "sign: KORIV_SIGN_PKCS12 needs KORIV_SIGN_PASSWORD_FILE" >&2; exit 1; }
    key=(-pkcs12 "$KORIV_SIGN_PKCS12" -readpass "$KORIV_SIGN_PASSWORD_FILE")
elif [ -n "${KORIV_SIGN_PKCS11_URI:-}" ]; then
    [ -n "${KORIV_SIGN_PKCS11_MODULE:-}" ] && [ -n "${KORIV_SIGN_CERT:-}" ] \
        || { echo "sign: KORIV_SIGN_PKCS11_URI needs KORIV_SIGN_PKCS11_MODULE and KORIV_SIGN_CERT" >&2; exit 1; }
    key=(-pkcs11module "$KORIV_SIGN_PKCS11_MODULE" -certs "$KORIV_SIGN_CERT" -key "$KORIV_SIGN_PKCS11_URI")
else
    "$here/make-test-certificate.sh" "$test_dir"
    key=(-pkcs12 "$test_dir/signer.p12" -readpass "$test_dir/signer.pass")
fi
timestamp=()
[ -z "${KORIV_SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$KORIV_SIGN_TIMESTAMP_URL")

for file in "$@"; do
    signed="$file.signing"
    rm -f "$signed"
    if ! osslsigncode sign "${key[@]}" "${timestamp[@]}" -h sha256 \
            -n "Vivevoz KORIV" \
            -in "$file" -out "$signed" >"$signed.log" 2>&1; then
        echo "sign: $(basename "$file") could not be signed: $(grep -v -i pass "$signed.log")" >&2
        rm -f "$signed" "$signed.log"
        exit 1
    fi
    rm -f "$signed.log"
    chmod --reference="$file" "$signed"
    mv -f "$signed" "$file"
done
