#!/usr/bin/env bash
# Checks a deployed Windows folder against the import tables of what it holds:
#  - every DLL that an .exe or .dll imports is either beside the executable or
#    one that Windows itself provides (the DLLs wine ships stand for those);
#  - every DLL beside the executable is imported by something (nothing extra);
#  - the platform plugin is where Qt looks for it;
#  - every .exe and .dll keeps ASLR (DYNAMIC_BASE, HIGH_ENTROPY_VA) and DEP
#    (NX_COMPAT), and carries no symbols or debug sections (stripped);
#  - koriv-portal.exe carries its application manifest.
# Usage: check-deployment.sh <dist folder>
set -euo pipefail
dist="$1"
bin="$dist/bin"
objdump=x86_64-w64-mingw32-objdump
system_dir=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[ -d "$system_dir" ] || { echo "no wine DLL folder at $system_dir to tell system DLLs by" >&2; exit 1; }

lower() { tr '[:upper:]' '[:lower:]'; }
imports_of() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | lower; }

fail=0
[ -f "$bin/koriv-portal.exe" ] || { echo "FAIL: no bin/koriv-portal.exe" >&2; exit 1; }
[ -f "$bin/platforms/qwindows.dll" ] || { echo "FAIL: no bin/platforms/qwindows.dll" >&2; fail=1; }

deployed="$(find "$bin" -maxdepth 1 -iname '*.dll' -printf '%f\n' | lower | sort)"
imported=""
while IFS= read -r -d '' file; do
    for dll in $(imports_of "$file"); do
        imported+="$dll"$'\n'
        if grep -qx "$dll" <<<"$deployed"; then continue; fi
        case "$dll" in api-ms-*|ext-ms-*) continue ;; esac
        if [ -n "$(find "$system_dir" -maxdepth 1 -iname "$dll" -print -quit)" ]; then continue; fi
        echo "FAIL: ${file#"$dist"/} imports $dll, which is neither deployed nor part of Windows" >&2
        fail=1
    done
done < <(find "$dist" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# Hardening flags and stripping, file by file.
while IFS= read -r -d '' file; do
    name="${file#"$dist"/}"
    header="$("$objdump" -p "$file")"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qx "\s*$flag" <<<"$header" || { echo "FAIL: $name lacks $flag" >&2; fail=1; }
    done
    if "$objdump" -h "$file" | grep -q ' \.debug'; then
        echo "FAIL: $name carries debug sections (not stripped)" >&2; fail=1
    fi
    if ! "$objdump" -t "$file" | grep -qx 'no symbols'; then
        echo "FAIL: $name carries a symbol table (not stripped)" >&2; fail=1
    fi
done < <(find "$dist" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# The manifest is stored as its text in the resources: each setting once.
manifest="$(grep -ao '<assembly .*</assembly>' <(tr -d '\r\n' <"$bin/koriv-portal.exe") || true)"
for setting in 'requestedExecutionLevel level="asInvoker"' \
               'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
               '>PerMonitorV2</dpiAwareness>' '>true</longPathAware>'; do
    grep -qF "$setting" <<<"$manifest" || { echo "FAIL: koriv-portal.exe's manifest lacks $setting" >&2; fail=1; }
done

for dll in $deployed; do
    if ! grep -qx "$dll" <<<"$imported"; then
        echo "FAIL: bin/$dll is deployed but nothing imports it" >&2
        fail=1
    fi
done

[ $fail -eq 0 ] && echo "deployment: $(wc -w <<<"$deployed") DLLs beside the executable, every import resolved"
exit $fail
