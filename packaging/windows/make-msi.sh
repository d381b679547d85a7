#!/usr/bin/env bash
# Builds the MSI from a deployed folder with msitools' wixl.
#   make-msi.sh <dist folder> <output.msi> <version>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist="$(cd "$1" && pwd)"
out="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

out="$(realpath -m "$out")"

# wixl takes only relative source paths: work from a folder that links to both.
ln -s "$dist" "$work/dist"
ln -s "$here/../icons/koriv-portal.ico" "$work/portal.ico"
cp "$here/koriv-portal.wxs" "$work/"
cd "$work"
(cd dist && find . -type f | sed 's|^\./||' | sort) \
    | wixl-heat -p "" --directory-ref INSTALLDIR --component-group PortalFiles \
                --var var.SourceDir --win64 > files.wxs
wixl --arch x64 -D SourceDir=dist -D Version="$version" -D Win64=yes -D IconFile=portal.ico \
     -o "$out" koriv-portal.wxs files.wxs
echo "msi: $out"
