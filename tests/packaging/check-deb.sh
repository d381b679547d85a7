#!/usr/bin/env bash
# Builds the .deb from a finished build directory and checks what it holds:
# the files a desktop needs to list, show and start the portal, and
# dependencies that let apt install it on a clean machine.
set -euo pipefail
build="$1" app_id="$2"
out="$build/deb-check"
rm -rf "$out"
mkdir -p "$out"

for tool in cpack dpkg-deb dpkg-shlibdeps file readelf; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/*.deb)"
echo "built $(basename "$deb")"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
expected=(
    ./usr/bin/koriv-portal
    ./usr/share/applications/koriv-portal.desktop
    ./usr/share/koriv-portal/koriv-tiles.pak
    "./usr/share/metainfo/$app_id.metainfo.xml"
    ./usr/share/icons/hicolor/scalable/apps/koriv-portal.svg
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/koriv-portal.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "missing $path"
done

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
names="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 xdg-utils; do
    grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep"
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
# The entry must start what the package installs, with the icon it installs.
grep -qx 'Exec=koriv-portal' "$root/usr/share/applications/koriv-portal.desktop" || fail "Exec is not koriv-portal"
grep -qx 'Icon=koriv-portal' "$root/usr/share/applications/koriv-portal.desktop" || fail "Icon is not koriv-portal"
grep -q '<launchable type="desktop-id">koriv-portal.desktop</launchable>' \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo does not name koriv-portal.desktop"
grep -q '@[A-Z_]*@' "$root/usr/share/metainfo/$app_id.metainfo.xml" && fail "metainfo placeholders (version, home page) not filled in"
# The package links the system's Qt from the standard library directories:
# the installed binary needs no library search path of its own.
if readelf -d "$root/usr/bin/koriv-portal" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "the installed binary carries a library search path"
fi

[ $failed -eq 0 ] && echo "the package holds what it should"
exit $failed
