#!/usr/bin/env bash
# Builds the Windows packages from the cross build and installs each under
# wine, silently, as a fleet administrator would:
#  - ZIP: unpacked, the folder holds everything it imports;
#  - NSIS: installed with /S, the Start-menu entry (with the portal's
#    AppUserModelID) and the uninstaller in place, the installed exe starts,
#    and the uninstaller removes everything;
#  - MSI: per machine, `msiexec /i … /qn` installs and `msiexec /x … /qn`
#    removes it;
#  - the setup exe, its uninstaller and the MSI are signed and verify;
#  - then one table of fleet cases (upgrade, same-version rebuild, downgrade,
#    in use, removal, one installer over the other), each row with the
#    entries in installed programs and the files left, in
#    <build-windows>/installers/cases.txt.
# The other versions are small packages of the same .wxs: the portal's exe
# and a file of their own, so that what an upgrade leaves behind shows.
# Usage: installers-under-wine.sh <build-windows folder>
# Logs are left in <build-windows>/installers/.
set -euo pipefail
source "$(dirname "$0")/wine-session.sh"  # sets here, this folder
wine_test_folders "$1" installers
root="$(cd "$here/../.." && pwd)"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
(cd "$build" && cpack -G ZIP >"$out/cpack-zip.log" && cpack -G NSIS >"$out/cpack-nsis.log") \
    || fail "cpack: $(tail -n 20 "$out"/cpack-*.log)"
zip="$build/koriv-portal-$version-win64.zip"
nsis="$build/koriv-portal-$version-win64.exe"
msi="$build/koriv-portal-$version-win64.msi"
site="$(cat "$build/packaging-helpers/site-address.txt")"
test_root="${KORIV_SIGN_ROOT:-$build/test-signing/root.crt}"
sign=("$root/packaging/windows/sign.sh" "$build/test-signing")
# make_msi <dist> <output> <version>
make_msi() {
    "$root/packaging/windows/make-msi.sh" "$1" "$2" "$3" "$site" "${sign[@]}" >>"$out/wixl.log" 2>&1 \
        || fail "wixl: $(cat "$out/wixl.log")"
}
make_msi "$build/dist" "$msi" "$version"
ls -l "$zip" "$nsis" "$msi"

# The other versions: an older one, a rebuild of this one, both small.
older="$(awk -F. '{ if ($3 > 0) print $1 "." $2 "." $3 - 1
                    else if ($2 > 0) print $1 "." $2 - 1 ".99"
                    else print $1 - 1 ".99.99" }' <<<"$version")"
for payload in older rebuilt; do
    mkdir -p "$out/$payload/bin"
    cp "$build/dist/bin/koriv-portal.exe" "$out/$payload/bin/"
    echo "$payload" >"$out/$payload/bin/only-in-$payload.txt"
done
make_msi "$out/older" "$out/older.msi" "$older"
make_msi "$out/rebuilt" "$out/rebuilt.msi" "$version"
cp "$msi" "$out/again.msi"
make_msi "$build/dist" "$out/again.msi" "$version"

"$here/check-signatures.sh" "$test_root" "$nsis" "$msi" "$out/older.msi" >"$out/signatures.log" \
    || fail "signatures: $(cat "$out/signatures.log")"
echo "signatures: the setup exe and the MSIs verify against the test root"

# --- ZIP ---
unzip -q "$zip" -d "$out/zip"
"$here/check-deployment.sh" "$out/zip/koriv-portal-$version-win64"
for template in koriv-portal.admx fr-FR/koriv-portal.adml en-US/koriv-portal.adml; do
    [ -f "$out/zip/koriv-portal-$version-win64/policy/$template" ] || fail "ZIP: no policy/$template"
done

start_wine_session "$out"
drive_c="$WINEPREFIX/drive_c"
install_dir="$drive_c/Program Files/Vivevoz KORIV"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vivevoz KORIV"
uninstalls='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key="$uninstalls\Vivevoz KORIV"
product_key='HKLM\Software\KORIV\Vivevoz KORIV'
cases="$out/cases.txt"

# The entries of installed programs named Vivevoz KORIV, one a line:
# key, DisplayVersion, Publisher, InstallLocation, and the other ARP fields.
arp_entries() {
    wine reg query "$uninstalls" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { flush(); key = $0; sub(/.*\\/, "", key); delete v; next }
        /^    [A-Za-z]+    REG_/ { name = $1; sub(/^    [A-Za-z]+    REG_[A-Z_]+    /, ""); v[name] = $0 }
        function flush() {
            if (v["DisplayName"] == "Vivevoz KORIV")
                printf "%s version=%s publisher=%s location=%s help=%s about=%s nomodify=%s norepair=%s\n",
                    key, v["DisplayVersion"], v["Publisher"], v["InstallLocation"], v["HelpLink"],
                    v["URLInfoAbout"], v["NoModify"], v["NoRepair"]
        }
        END { flush() }'
}
installed_files() { [ -d "$install_dir" ] && (cd "$install_dir" && find . -type f | sed 's|^\./||' | sort) || true; }
# Writes one row of the table: its name, what was run and its exit code, the
# entries and the files left.
row() {
    local name="$1" ran="$2"
    {
        echo "## $name"
        echo "ran: $ran"
        echo "entries: $(arp_entries | wc -l)"
        arp_entries | sed 's/^/  /'
        echo "files: $(installed_files | wc -l)$(installed_files | grep -E 'only-in-|koriv-tiles|Uninstall' | sed 's/^/, /' | tr -d '\n')"
        echo
    } >>"$cases"
}
# msiexec's exit code, as wine hands it on: its low byte only (1603, a
# refused or failed install, reads 67; 1638 reads 102).
msi_install() {
    local status=0
    wine msiexec /i "$(windows_path "$1")" /qn /l*v "$(windows_path "$out/$2.log")" || status=$?
    echo "$status"
}

# Starts an installed exe on the display (portal_pid, portal_window) and
# closes it again.
start_portal() {
    wine "$1" >"$out/installed-portal.log" 2>&1 &
    portal_pid=$!
    portal_window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Vivevoz KORIV$' | head -n1)" \
        || fail "the installed portal showed no window"
}
close_portal() { close_window "$portal_pid" "$portal_window" "the installed portal"; }
starts_and_closes() {
    start_portal "$1"
    close_portal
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
arp_entries | grep -q " publisher=KORIV location=C:.*Vivevoz KORIV help=$site about=$site " \
    || fail "NSIS: its entry in installed programs lacks a field: $(arp_entries)"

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
"$here/check-signatures.sh" "$test_root" "$install_dir/Uninstall.exe" >>"$out/signatures.log" \
    || fail "signatures: $(cat "$out/signatures.log")"
echo "NSIS: the uninstaller it wrote is signed"
echo "version information of $(basename "$nsis"):" >>"$out/nsis-install.log"
strings -el "$nsis" | grep -A1 -x -E 'ProductName|FileVersion|ProductVersion|CompanyName' >>"$out/nsis-install.log" || true
strings -el "$nsis" | grep -qx "$version" || fail "NSIS: the setup exe carries no version information"

# The MSI over the NSIS install: refused, the NSIS install left as it was.
status="$(msi_install "$msi" msi-over-nsis)"
row "NSIS then MSI" "msiexec /i (exit $status)"
[ "$status" -ne 0 ] || fail "NSIS then MSI: the MSI installed over the NSIS install"
[ "$(arp_entries | wc -l)" -eq 1 ] || fail "NSIS then MSI: $(arp_entries)"
[ -f "$install_dir/Uninstall.exe" ] && [ -f "$install_dir/bin/koriv-portal.exe" ] \
    || fail "NSIS then MSI: the NSIS install was changed"
echo "NSIS then MSI: refused, one entry"

# The same setup again: the installed copy is removed by its own
# uninstaller first, and one entry stays.
status=0
wine "$nsis" /S || status=$?
row "NSIS rebuild over itself" "setup /S (exit $status)"
[ "$status" -eq 0 ] || fail "NSIS again: exit $status"
[ "$(arp_entries | wc -l)" -eq 1 ] || fail "NSIS again: $(arp_entries)"
[ -f "$install_dir/Uninstall.exe" ] && [ -f "$install_dir/bin/koriv-portal.exe" ] || fail "NSIS again: files missing"
echo "NSIS again: one entry, installed again"

# The setup over a running portal: it closes the portal's window first
# (wine would replace the files anyway; the portal must have ended, with 0).
start_portal "$install_dir/bin/koriv-portal.exe"
status=0
wine "$nsis" /S || status=$?
running=no
kill -0 "$portal_pid" 2>/dev/null && running=yes
row "NSIS over a running portal" "setup /S (exit $status), portal still running: $running"
[ "$status" -eq 0 ] || fail "NSIS in use: exit $status"
[ "$running" = no ] || fail "NSIS in use: the running portal was not closed"
portal_status=0
wait "$portal_pid" || portal_status=$?
[ "$portal_status" -eq 0 ] || fail "NSIS in use: the portal ended with $portal_status"
[ "$(arp_entries | wc -l)" -eq 1 ] || fail "NSIS in use: $(arp_entries)"
echo "NSIS in use: the running portal closed (exit 0), installed again, one entry"

# A newer version installed (its entry says so): this setup refuses.
wine reg add "$uninstall_key" /v DisplayVersion /d 99.0.0 /f >/dev/null
status=0
wine "$nsis" /S || status=$?
row "NSIS downgrade 99.0.0 -> $version" "setup /S (exit $status)"
[ "$status" -ne 0 ] || fail "NSIS downgrade: the setup went over a newer version"
arp_entries | grep -q " version=99.0.0 " || fail "NSIS downgrade: the newer entry changed: $(arp_entries)"
wine reg add "$uninstall_key" /v DisplayVersion /d "$version" /f >/dev/null
echo "NSIS downgrade: refused, the newer version kept"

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
if wine reg query "$product_key" >/dev/null 2>&1; then fail "NSIS: $product_key is left"; fi
row "NSIS removal" "Uninstall.exe /S"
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

msiinfo export "$msi" Property | tr -d '\r' >"$out/msi-properties.txt"
for property in ARPPRODUCTICON ARPNOMODIFY ARPNOREPAIR MsiLogging; do
    grep -q "^$property"$'\t' "$out/msi-properties.txt" || fail "MSI: no $property"
done
for property in ARPHELPLINK ARPURLINFOABOUT; do
    grep -qx "$property"$'\t'"$site" "$out/msi-properties.txt" || fail "MSI: $property is not $site"
done
grep -qx $'ProductLanguage\t1036' "$out/msi-properties.txt" || fail "MSI: ProductLanguage is not 1036"
msiinfo suminfo "$msi" | grep -qx 'Template: x64;1036' || fail "MSI: its Template is not x64;1036"
msiinfo export "$msi" MsiShortcutProperty | grep -q $'\tKORIV.VivevozKORIV' || fail "MSI: the shortcut has no AppUserModelID"
entry="$(arp_entries)"
grep -q "publisher=KORIV location=C:\\\\Program Files\\\\Vivevoz KORIV\\\\ help=$site about=$site nomodify=0x1 norepair=0x1" <<<"$entry" \
    || fail "MSI: its entry in installed programs lacks a field: $entry"

wine msiexec /x "$(windows_path "$msi")" /qn /l*v "$(windows_path "$out/msi-uninstall.log")" \
    || fail "msiexec /x: $(tail -n 20 "$out/msi-uninstall.log")"
removed_cleanly() {
    [ ! -e "$install_dir" ] || fail "$1: left behind $(cd "$install_dir" && find . | head)"
    [ -z "$(find "$drive_c" -name 'Vivevoz KORIV.lnk' -path '*Start Menu*')" ] || fail "$1: the shortcut is left"
    if wine reg query "$product_key" >/dev/null 2>&1; then fail "$1: $product_key is left"; fi
    [ -z "$(arp_entries)" ] || fail "$1: entries left: $(arp_entries)"
}
removed_cleanly "MSI"
echo "MSI: uninstalled, nothing left"

# --- The fleet cases, as one table ---
# expect_entry <row> <version>: one entry in installed programs, of that version.
expect_entry() {
    [ "$(arp_entries | wc -l)" -eq 1 ] || fail "$1: entries: $(arp_entries)"
    arp_entries | grep -q " version=$2 " || fail "$1: not version $2: $(arp_entries)"
}
status="$(msi_install "$out/older.msi" older)"
[ "$status" -eq 0 ] || fail "the older version did not install: $(tail -n 20 "$out/older.log")"
row "older version ($older) installed" "msiexec /i older.msi (exit $status)"

status="$(msi_install "$msi" upgrade)"
row "upgrade $older -> $version" "msiexec /i (exit $status)"
[ "$status" -eq 0 ] || fail "upgrade: $(tail -n 20 "$out/upgrade.log")"
expect_entry upgrade "$version"
[ ! -e "$install_dir/bin/only-in-older.txt" ] || fail "upgrade: the older version's file is left"
[ -f "$install_dir/bin/koriv-tiles.pak" ] || fail "upgrade: the new files are missing"
echo "upgrade: one entry, the new files, none of the old"

# In use: the portal runs from the folder while a rebuild of its version
# goes over it. Windows Installer's Restart Manager would close it (the
# portal ends on the session-end messages it sends); wine locks no file and
# has no Restart Manager, so here the files are replaced under it.
start_portal "$install_dir/bin/koriv-portal.exe"
status="$(msi_install "$out/again.msi" in-use)"
running=no
kill -0 "$portal_pid" 2>/dev/null && running=yes
row "in use (rebuild over a running portal)" "msiexec /i (exit $status), portal still running: $running"
[ "$status" -eq 0 ] || fail "in use: $(tail -n 20 "$out/in-use.log")"
expect_entry "in use" "$version"
[ "$running" = no ] || close_portal
echo "in use: installed over the running portal, one entry (portal still running: $running)"

status="$(msi_install "$out/rebuilt.msi" rebuild)"
row "same-version rebuild" "msiexec /i rebuilt.msi (exit $status)"
[ "$status" -eq 0 ] || fail "rebuild: $(tail -n 20 "$out/rebuild.log")"
expect_entry rebuild "$version"
[ -f "$install_dir/bin/only-in-rebuilt.txt" ] || fail "rebuild: its own file is missing"
[ ! -e "$install_dir/bin/koriv-tiles.pak" ] || fail "rebuild: the replaced build's files are left"
echo "same-version rebuild: one entry, the new files, none of the old"

status="$(msi_install "$out/older.msi" downgrade)"
row "downgrade $version -> $older" "msiexec /i older.msi (exit $status)"
[ "$status" -ne 0 ] || fail "downgrade: the older version installed"
expect_entry downgrade "$version"
[ -f "$install_dir/bin/only-in-rebuilt.txt" ] || fail "downgrade: the installed files changed"
echo "downgrade: refused, the installed version kept"

status=0
wine msiexec /x "$(windows_path "$out/rebuilt.msi")" /qn /l*v "$(windows_path "$out/removal.log")" || status=$?
row "MSI removal" "msiexec /x (exit $status)"
[ "$status" -eq 0 ] || fail "removal: $(tail -n 20 "$out/removal.log")"
removed_cleanly removal
echo "removal: no folder, shortcut, key or entry left"

# The NSIS installer over the MSI install: refused, the MSI's install kept.
status="$(msi_install "$msi" msi-before-nsis)"
[ "$status" -eq 0 ] || fail "MSI then NSIS: the MSI did not install"
status=0
wine "$nsis" /S || status=$?
row "MSI then NSIS" "setup /S (exit $status)"
[ "$status" -ne 0 ] || fail "MSI then NSIS: the NSIS installer went over the MSI install"
expect_entry "MSI then NSIS" "$version"
[ ! -e "$install_dir/Uninstall.exe" ] || fail "MSI then NSIS: the NSIS installer wrote its uninstaller"
wine msiexec /x "$(windows_path "$msi")" /qn || fail "MSI then NSIS: the MSI did not uninstall"
removed_cleanly "MSI then NSIS"
echo "MSI then NSIS: refused, one entry; the MSI then removed cleanly"
echo "cases: $cases"

# The installers' Start-menu entries belong to Windows: wine must not have
# copied them into the Linux desktop's menus (the session's own folders).
desktop_entries="$(cd "$WINE_SESSION_DESKTOP" && find . -path '*/applications/*' -o -path '*/menus/*')"
[ -z "$desktop_entries" ] || fail "wine added menu entries to the desktop: $desktop_entries"
echo "desktop: no menu entry was added outside the wine prefix"
