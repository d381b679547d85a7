#!/usr/bin/env bash
# Builds and tests a commit on a fresh Debian 12 root, as a new user's machine
# would: a minimal bookworm from the point release as published (no updates),
# with nothing but make and git added before the README's commands run.
#
#   scripts/fresh-root-check.sh            HEAD: make build, the Linux suite,
#                                          the Windows set-up up to Qt's source
#   FULL=1 scripts/fresh-root-check.sh     HEAD: the whole `make test` instead
#   REV=<commit> ...                       another commit of this repository
#
# The bare root is cached as a tarball in ~/.cache/koriv/fresh-root; each run
# unpacks a new copy, and everything it mounted or made is gone when it ends,
# whether a stage failed or the run was interrupted. Every stage runs even when
# an earlier one failed, so one run names every fault; the exit status is 1 if
# any stage failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rev="$(git -C "$root" rev-parse --verify "${REV:-HEAD}^{commit}")"
full="${FULL:-0}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/koriv/fresh-root"
start=$SECONDS

[ "$(id -u)" -eq 0 ] || { echo "fresh-check: needs root (debootstrap, chroot and mounts)" >&2; exit 1; }
"$root/scripts/install-deps.sh" debootstrap git

# The machine's own mirror for bookworm itself: the archive, not its updates
# or security suites, so the root holds the point release as published.
mirror_of_bookworm() {
    local deb822=/etc/apt/sources.list.d/debian.sources
    if [ -f "$deb822" ]; then
        awk 'BEGIN { RS = ""; FS = "\n" }
             /(^|\n)Suites:([^\n]* )?bookworm( |\n|$)/ {
                 for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { split($i, f, " "); print f[2]; exit } }' "$deb822"
    fi
    { grep -hs '^deb \(\[[^]]*\] \)\?[^ ]* bookworm ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true; } \
        | sed 's/^deb \(\[[^]]*\] \)\?//' | cut -d' ' -f1
}
mirror="$(mirror_of_bookworm | sed -n 1p)"
[ -n "$mirror" ] || { echo "fresh-check: no Debian bookworm entry in this machine's apt sources" >&2; exit 1; }

tarball="$cache/bookworm-minbase-$(printf '%s' "$mirror" | sha256sum | cut -c1-12).tar"
work="$(mktemp -d /var/tmp/koriv-fresh-root.XXXXXX)"
chroot_dir="$work/root"
logs="$work/logs"
mkdir -p "$chroot_dir" "$logs"

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    # Whatever still runs inside the root (a stage cut short, an X server,
    # wineserver) is ended first, so that nothing writes while it is removed.
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$chroot_dir" ] && kill -KILL "${p#/proc/}" 2>/dev/null || true
    done
    sleep 1
    for m in dev/pts dev/shm dev sys proc; do
        mountpoint -q "$chroot_dir/$m" 2>/dev/null && umount -l "$chroot_dir/$m" || true
    done
    rm -rf --one-file-system "$work"
    echo "fresh-check: removed $work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

results=()
failed=0
# stage NAME COMMAND...: runs one stage with its output in a log, prints its
# time, and on failure the log's last lines; later stages run all the same.
stage() {
    local name="$1"; shift
    local t=$SECONDS log="$logs/${#results[@]}.log" status=0
    echo "== $name"
    # In the background so that `set -e` holds inside the stage: a command
    # tested with || would turn it off for everything the stage runs.
    "$@" >"$log" 2>&1 &
    wait $! || status=$?
    local took=$((SECONDS - t))
    # The steps of `make test` inside the stage, with their own times.
    grep -E '^== (make test|windows):' "$log" | sed 's/^== /   - /' || true
    if [ $status -eq 0 ]; then
        results+=("ok      ${took} s  $name")
        echo "   ok after ${took} s"
    else
        results+=("FAILED  ${took} s  $name (exit $status)")
        failed=1
        echo "   FAILED after ${took} s (exit $status); its first errors:"
        grep -m 5 -E 'error:|undefined reference|No such file|command not found|\*\*\*Failed|FAIL' "$log" | sed 's/^/   ! /' || true
        echo "   and the end of its log:"
        tail -n 25 "$log" | sed 's/^/   | /'
    fi
}

make_root() {
    if [ ! -f "$tarball" ]; then
        mkdir -p "$cache"
        local fresh="$work/debootstrap"
        debootstrap --variant=minbase bookworm "$fresh" "$mirror"
        echo "deb $mirror bookworm main" > "$fresh/etc/apt/sources.list"
        tar -C "$fresh" -cf "$tarball.part" .
        mv "$tarball.part" "$tarball"
        rm -rf --one-file-system "$fresh"
    fi
    tar -C "$chroot_dir" -xf "$tarball"
}

enter_root() {
    cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
    # This machine's own apt settings for reaching its mirror (a snapshot's
    # expired Release dates), never its package lists or sources.
    for f in /etc/apt/apt.conf.d/*; do
        grep -qs '^Acquire::Check-Valid-Until' "$f" && cp "$f" "$chroot_dir/etc/apt/apt.conf.d/"
    done
    mount -t proc proc "$chroot_dir/proc"
    mount -t sysfs sys "$chroot_dir/sys"
    mount -t devtmpfs udev "$chroot_dir/dev" 2>/dev/null || mount --bind /dev "$chroot_dir/dev"
    mkdir -p "$chroot_dir/dev/pts" "$chroot_dir/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$chroot_dir/dev/pts"
    mount -t tmpfs shm "$chroot_dir/dev/shm"
    git clone -q --no-hardlinks "$root" "$chroot_dir/src/portal"
    git -C "$chroot_dir/src/portal" checkout -q "$rev"
}

# Runs a command as a login shell of the root's own user: a clean environment,
# with nothing of this machine's but the terminal type.
in_root() {
    chroot "$chroot_dir" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /src/portal && $1"
}

echo "fresh-check: commit $(git -C "$root" log -1 --format='%h %s' "$rev")"
echo "fresh-check: Debian bookworm (minbase) from $mirror, in $work"
stage "a fresh root (debootstrap, cached in $tarball)" make_root
stage "the commit cloned into it" enter_root
stage "make and git installed, and nothing else" \
    in_root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends make git"
echo "   glibc in the root: $(in_root "dpkg-query -W -f='\${Version}' libc6" || true)"
if [ "$full" = 1 ]; then
    stage "make test (everything CI runs)" in_root "make test"
else
    stage "make build" in_root "make build"
    stage "the Linux suite (ctest)" in_root "cd build && ctest --output-on-failure --timeout 300"
    stage "the Windows set-up, up to Qt's configured source" \
        in_root "KORIV_WINDOWS_SETUP_ONLY=1 make test-windows"
fi

echo "fresh-check: stages"
printf '   %s\n' "${results[@]}"
echo "fresh-check: $([ $failed -eq 0 ] && echo passed || echo FAILED) after $((SECONDS - start)) s"
exit $failed
