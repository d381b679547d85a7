#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata with the tools the
# desktops themselves use. Exits 77 (skipped) when a validator is missing.
set -uo pipefail
desktop="$1" metainfo="$2"

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

status=0
# Hints are advice; only errors and warnings fail.
out="$(desktop-file-validate "$desktop" 2>&1)" || status=1
echo "$out"
grep -Eq '(error|warning):' <<<"$out" && status=1
appstreamcli validate --no-net "$metainfo" || status=1
exit $status
