#!/usr/bin/env bash
# Fails when a program or library the build produced searches an empty or a
# relative directory for its libraries: the loader reads those against the
# current directory, so starting it from an untrusted folder could load that
# folder's libraries. Only absolute entries and $ORIGIN are allowed.
set -euo pipefail
build="$1"

if ! command -v readelf >/dev/null; then
    echo "SKIP: readelf is missing (binutils)"
    exit 77
fi

failed=0 checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
    checked=$((checked + 1))
    while IFS= read -r line; do
        value="${line#*[}"
        value="${value%]}"
        IFS=: read -r -a entries <<<"$value:"  # the trailing ':' keeps a last empty entry
        for entry in "${entries[@]}"; do
            case "$entry" in
                /* | '$ORIGIN' | '$ORIGIN/'*) ;;
                *) echo "FAIL: ${file#"$build"/} searches '$entry' for libraries (in [$value])"; failed=1; break ;;
            esac
        done
    done < <(readelf -d "$file" 2>/dev/null | grep -E '\((RPATH|RUNPATH)\)' || true)
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f \( -perm -u+x -o -name '*.so*' \) -print0)

echo "checked $checked binaries"
[ $checked -gt 0 ] || { echo "FAIL: no binary found under $build"; exit 1; }
exit $failed
