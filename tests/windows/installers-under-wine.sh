#!/usr/bin/env bash
# Builds the Windows packages from the cross build and installs each under
# wine, silently, as a fleet administrator would:
#  - ZIP: unpacked, the folder holds everything it imports;
#  - NSIS: installed with /S, the Start-menu entry (with the portal's
#    AppUserModelID) and the uninstaller in place, the installed exe starts,
#    and the uninstaller removes everything;
#  - MSI: per machine, `msiexec /i … /qn` installs and `msiexec /x … /qn`
#    removes it.
# Usage: installers-under-wine.sh <build-windows folder>
# Logs are left in <build-windows>/installers/.
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$build/installers"
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
(cd "$build" && cpack -G ZIP >"$out/cpack-zip.log" && cpack -G NSIS >"$out/cpack-nsis.log") \
    || fail "cpack: $(tail -n 20 "$out"/cpack-*.log)"
zip="$build/koriv-portal-$version-win64.zip"
nsis="$build/koriv-portal-$version-win64.exe"
msi="$build/koriv-portal-$version-win64.msi"
"$root/packaging/windows/make-msi.sh" "$build/dist" "$msi" "$version" >"$out/wixl.log" 2>&1 \
    || fail "wixl: $(cat "$out/wixl.log")"
ls -l "$zip" "$nsis" "$msi"

# --- ZIP ---
unzip -q "$zip" -d "$out/zip"
"$here/check-deployment.sh" "$out/zip/koriv-portal-$version-win64"
for template in koriv-portal.admx fr-FR/koriv-portal.adml en-US/koriv-portal.adml; do
    [ -f "$out/zip/koriv-portal-$version-win64/policy/$template" ] || fail "ZIP: no policy/$template"
done

source "$here/wine-session.sh"
start_wine_session "$out"
drive_c="$WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/Vivevoz KORIV"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vivevoz KORIV"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vivevoz KORIV'

# Starts an installed exe on the display and closes it again.
starts_and_closes() {
    local exe="$1" pid window status=0
    wine "$exe" >"$out/installed-portal.log" 2>&1 &
    pid=$!
    window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' | head -n1)" \
        || fail "the installed portal showed no window"
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" alt+F4
    timeout 60 tail --pid="$pid" -f /dev/null || fail "the installed portal did not close"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the installed portal exited with $status"
}

# --- NSIS ---
{
    echo "# wine $(basename "$nsis") /S"
    wine "$nsis" /S
    echo "# installed files"
    (cd "$install_dir" && find . -type f | sort)
    echo "# Start menu"
    (cd "$menu" && ls -1)
    echo "# uninstall entry"
    wine reg query "$uninstall_key" | tr -d '\r'
} >"$out/nsis-install.log" 2>&1 || fail "NSIS install: $(cat "$out/nsis-install.log")"
[ -f "$install_dir/bin/koriv-portal.exe" ] || fail "NSIS: no bin/koriv-portal.exe installed"
[ -f "$install_dir/Uninstall.exe" ] || fail "NSIS: no uninstaller"
for template in koriv-portal.admx fr-FR/koriv-portal.adml en-US/koriv-portal.adml; do
    [ -f "$install_dir/policy/$template" ] || fail "NSIS: no policy/$template installed"
done
[ -f "$menu/Vivevoz KORIV.lnk" ] || fail "NSIS: no Start-menu shortcut"
[ -f "$menu/Uninstall.lnk" ] || fail "NSIS: no Start-menu uninstaller entry"
"$here/check-deployment.sh" "$install_dir" >>"$out/nsis-install.log"
echo "NSIS: installed; files, Start menu and uninstall entry in installers/nsis-install.log"

# The shortcut's AppUserModelID, read back through the shell. Wine stores no
# property in a shortcut (its IPropertyStore on links accepts and forgets):
# when a fresh set-and-get on a copy fails too, this system cannot show it.
shortcut_tool="$build/packaging-helpers/koriv-shortcut-id.exe"
id="$(wine "$shortcut_tool" get "$(windows_path "$menu/Vivevoz KORIV.lnk")" | tr -d '\r')" || true
if [ "$id" = "KORIV.VivevozKORIV" ]; then
    echo "NSIS: the Start-menu shortcut carries AppUserModelID $id"
else
    cp "$menu/Vivevoz KORIV.lnk" "$out/probe.lnk"
    if wine "$shortcut_tool" set "$(windows_path "$out/probe.lnk")" \
        && [ "$(wine "$shortcut_tool" get "$(windows_path "$out/probe.lnk")" | tr -d '\r')" = "KORIV.VivevozKORIV" ]; then
        fail "NSIS: the Start-menu shortcut carries no AppUserModelID ('$id')"
    fi
    echo "SKIP: this wine keeps no AppUserModelID in shortcuts; read it back on Windows"
fi

starts_and_closes "$install_dir/bin/koriv-portal.exe"
echo "NSIS: the installed portal starts and closes"

{
    echo "# wine Uninstall.exe /S"
    wine "$install_dir/Uninstall.exe" /S
    # The uninstaller copies itself away and carries on from there.
    for _ in $(seq 1 300); do
        [ -e "$install_dir" ] || [ -e "$menu" ] || break
        sleep 0.2
    done
    echo "# left in Program Files"
    ls -1 "$drive_c/Program Files"
    echo "# uninstall entry"
    wine reg query "$uninstall_key" 2>&1 | tr -d '\r' || true
} >"$out/nsis-uninstall.log" 2>&1
[ ! -e "$install_dir" ] || fail "NSIS: left behind $(cd "$install_dir" && find . | head)"
[ ! -e "$menu" ] || fail "NSIS: the Start-menu folder is left"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "NSIS: the uninstall entry is left"; fi
echo "NSIS: uninstalled, nothing left"

# --- MSI ---
msiinfo export "$msi" Property | tr -d '\r' | grep -qx $'ALLUSERS\t1' || fail "MSI: not a per-machine package"
wine msiexec /i "$(windows_path "$msi")" /qn /l*v "$(windows_path "$out/msi-install.log")" \
    || fail "msiexec /i: $(tail -n 20 "$out/msi-install.log")"
[ -f "$install_dir/bin/koriv-portal.exe" ] || fail "MSI: no bin/koriv-portal.exe installed"
for template in koriv-portal.admx fr-FR/koriv-portal.adml en-US/koriv-portal.adml; do
    [ -f "$install_dir/policy/$template" ] || fail "MSI: no policy/$template installed"
done
"$here/check-deployment.sh" "$install_dir"
[ -n "$(find "$drive_c" -name 'Vivevoz KORIV.lnk' -path '*Start Menu*')" ] || fail "MSI: no Start-menu shortcut"
starts_and_closes "$install_dir/bin/koriv-portal.exe"
echo "MSI: installed per machine, the installed portal starts and closes"

wine msiexec /x "$(windows_path "$msi")" /qn /l*v "$(windows_path "$out/msi-uninstall.log")" \
    || fail "msiexec /x: $(tail -n 20 "$out/msi-uninstall.log")"
[ ! -e "$install_dir/bin" ] || fail "MSI: left behind $(cd "$install_dir" && find . | head)"
[ ! -e "$install_dir/policy" ] || fail "MSI: left behind $(cd "$install_dir" && find policy | head)"
[ -z "$(find "$drive_c" -name 'Vivevoz KORIV.lnk' -path '*Start Menu*')" ] || fail "MSI: the shortcut is left"
echo "MSI: uninstalled, nothing left"

# The installers' Start-menu entries belong to Windows: wine must not have
# copied them into the Linux desktop's menus (the session's own folders).
desktop_entries="$(cd "$WINE_SESSION_DESKTOP" && find . -path '*/applications/*' -o -path '*/menus/*')"
[ -z "$desktop_entries" ] || fail "wine added menu entries to the desktop: $desktop_entries"
echo "desktop: no menu entry was added outside the wine prefix"
