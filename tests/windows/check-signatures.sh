#!/usr/bin/env bash
# Verifies the Authenticode signature of each file against one root only (the
# build's test root, or an organisation's own), and that the check itself
# would notice a change: a copy of the first file with one byte changed must
# fail it.
# Usage: check-signatures.sh <root certificate> <file or folder>...
# A folder stands for every .exe, .dll and .msi under it.
set -euo pipefail
root_cert="$1"
shift
fail=0
files=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        while IFS= read -r -d '' f; do files+=("$f"); done \
            < <(find "$arg" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.msi' \) -print0 | sort -z)
    else
        files+=("$arg")
    fi
done
[ ${#files[@]} -gt 0 ] || { echo "FAIL: nothing to verify" >&2; exit 1; }

verify() { osslsigncode verify -CAfile "$root_cert" -in "$1" 2>&1; }
for f in "${files[@]}"; do
    if out="$(verify "$f")" && grep -qx 'Succeeded' <<<"$out"; then
        echo "signed: $f ($(sed -n 's/^\s*Subject: //p' <<<"$out" | head -n1))"
    else
        echo "FAIL: $f: $(grep -i -E 'fail|mismatch|error|no signature' <<<"$out" | head -n3)" >&2
        fail=1
    fi
done

# One byte in the middle of the first file, changed.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tampered="$work/$(basename "${files[0]}")"
cp "${files[0]}" "$tampered"
offset=$(( $(stat -c %s "$tampered") / 2 ))
byte="$(od -An -tu1 -j "$offset" -N1 "$tampered" | tr -d ' ')"
printf "\\x$(printf %02x $(( (byte + 1) % 256 )))" | dd of="$tampered" bs=1 seek="$offset" conv=notrunc status=none
if out="$(verify "$tampered")" && grep -qx 'Succeeded' <<<"$out"; then
    echo "FAIL: $(basename "$tampered") with byte $offset changed still verifies" >&2
    fail=1
else
    echo "tampered: $(basename "$tampered") with byte $offset changed fails: $(grep -m1 -E 'MISMATCH|Failed|Error' <<<"$out")"
fi
exit $fail
