# Sourced by the scripts that build a library for Windows from Debian's own
# source: `debian_source PACKAGE=VERSION DIR` unpacks that source into DIR.
#
# `apt-get source` needs a deb-src entry: one is added beside the machine's
# own Debian entries, reading the same mirrors. A machine may list them in
# either format: deb822 (as installed from media) or one line each (as
# debootstrap writes them).
debian_source() {
    local package="$1" dir="$2" sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
        local deb822=/etc/apt/sources.list.d/debian.sources
        if [ -f "$deb822" ]; then
            sed 's/^Types:.*/Types: deb-src/' "$deb822" \
                | "${sudo[@]}" tee /etc/apt/sources.list.d/koriv-deb-src.sources >/dev/null
        elif grep -qs '^deb ' /etc/apt/sources.list; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                | "${sudo[@]}" tee /etc/apt/sources.list.d/koriv-deb-src.list >/dev/null
        else
            echo "no Debian entry in $deb822 or /etc/apt/sources.list to derive a deb-src entry from" >&2
            return 1
        fi
        "${sudo[@]}" apt-get update -qq
    fi
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$package" >/dev/null)
}
