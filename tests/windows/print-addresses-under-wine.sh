#!/usr/bin/env bash
# koriv-portal.exe --print-addresses under wine, with no display and its
# output redirected to files, as an admin's script runs it:
#  - with no policy, each address is the built-in one;
#  - an HKLM value replaces its address; an invalid one is ignored with one
#    warning on the standard error; a value under HKCU is never read;
#  - it exits 0 each time.
# Usage: print-addresses-under-wine.sh <build-windows folder>
# The outputs are left in <build-windows>/print-addresses-under-wine/.
set -euo pipefail
source "$(dirname "$0")/wine-session.sh"  # sets here, this folder
wine_test_folders "$1" print-addresses-under-wine
exe="$build/dist/bin/koriv-portal.exe"
addresses="$build/test-helpers/addresses.txt"

unset DISPLAY WAYLAND_DISPLAY
start_wine_prefix

mapfile -t keys <"$build/test-helpers/address-keys.txt"
mapfile -t builtin <"$addresses"

# The report the portal should print, given "key=source" overrides.
expected() {
    local i
    for i in "${!keys[@]}"; do
        local key="${keys[$i]}" line="${keys[$i]} = ${builtin[$i]} (built in)" o
        for o in "$@"; do
            [ "${o%%=*}" = "$key" ] && line="$key = ${o#*=} (policy: HKLM\\Software\\Policies\\KORIV\\Vivevoz KORIV)"
        done
        printf '%s\n' "$line"
    done
}

run() {  # <case name>
    local status=0
    timeout 120 wine "$exe" --print-addresses >"$out/$1.out" 2>"$out/$1.err" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
    tr -d '\r' <"$out/$1.out" >"$out/$1.txt"
}

run no-policy
diff -u <(expected) "$out/no-policy.txt" || fail "no policy: not the built-in addresses"
[ ! -s "$out/no-policy.err" ] || fail "no policy: warnings: $(cat "$out/no-policy.err")"
echo "ok: no policy, every address built in"

policy='HKLM\Software\Policies\KORIV\Vivevoz KORIV'
wine reg add "$policy" /v webmail /t REG_SZ /d "https://courrier.koriv.example" /f >/dev/null 2>&1
wine reg add "$policy" /v meet /t REG_SZ /d "http://meet.koriv.example" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Policies\KORIV\Vivevoz KORIV' /v intranet /t REG_SZ /d "http://intra2.koriv.example" /f >/dev/null 2>&1
run policy
diff -u <(expected "webmail=https://courrier.koriv.example") "$out/policy.txt" || fail "policy: wrong addresses"
warning='warning: HKLM\Software\Policies\KORIV\Vivevoz KORIV: meet (tile "KORIV Meet"): the address must start with https://, not "http://meet.koriv.example" (ignored: the built-in address stays)'
[ "$(tr -d '\r' <"$out/policy.err")" = "$warning" ] || fail "policy: warnings: $(cat "$out/policy.err")"
echo "ok: an HKLM value used, an invalid one ignored with one warning, HKCU not read"
