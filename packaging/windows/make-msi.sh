#!/usr/bin/env bash
# Builds the MSI from a deployed folder with msitools' wixl, completes with
# msibuild what wixl cannot write, and signs it.
#   make-msi.sh <dist folder> <output.msi> <version> <site address> [sign command...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist="$(cd "$1" && pwd)"
out="$2"
version="$3"
site="$4"
shift 4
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
     -D SiteAddress="$site" -o "$out" koriv-portal.wxs files.wxs

# The upgrade row covers every version up to this one included, so that a
# rebuild of the same version (a new ProductCode each time) replaces the
# installed one instead of settling beside it: 1 (migrate features) + 512
# (maximum included). Keys cannot be updated: the row is written again. The install location is known once costs are final,
# before the product is registered. The properties found by searches reach
# the elevated part of the install. The summary says French, as the product.
upgrade_code="$(msiinfo export "$out" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t//p')"
msibuild "$out" -q "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'" \
    -q "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty)
        VALUES ('$upgrade_code', '$version', 513, 'WIX_UPGRADE_DETECTED')" \
    -q "UPDATE InstallExecuteSequence SET Sequence = 1001 WHERE Action = 'SetInstallLocation'" \
    -q "UPDATE Property SET Value = 'NSISINSTALLED;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE Property = 'SecureCustomProperties'" \
    -s "Vivevoz KORIV" KORIV "x64;1036" "{$(tr '[:lower:]' '[:upper:]' </proc/sys/kernel/random/uuid)}"

# The Start-menu shortcut's AppUserModelID (System.AppUserModel.ID), as the
# portal's window sets it.
printf '%s\t%s\t%s\t%s\n' >MsiShortcutProperty.idt \
    MsiShortcutProperty Shortcut_ PropertyKey PropVariantValue \
    s72 s72 s255 s255 \
    PortalShortcutAppId PortalShortcut '{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5' KORIV.VivevozKORIV
sed -i '2a MsiShortcutProperty\tMsiShortcutProperty' MsiShortcutProperty.idt
msibuild "$out" -i MsiShortcutProperty.idt

[ $# -eq 0 ] || "$@" "$out"
echo "msi: $out"
