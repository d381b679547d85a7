#!/bin/sh
# Checks that every path README.md, docs/*.md and the tools' READMEs name exists in the source
# tree, so that a file moved or renamed leaves no page pointing at nothing.
# The argument is the source tree (default: the one this script is in).
# Prints each path not found, with the page and line that name it, and exits
# 1 if there was one.
#
# What counts as a path:
#   - the target of a relative link, from the page's own folder;
#   - anywhere on a page, a word under one of the tree's top-level folders
#     (src/..., tests/..., .ci/...); one without an extension may name a
#     class, its .h and .cpp (tests/support/ScriptedUrlLauncher); one with a
#     * must match a file (images/KorivLogo*.png);
#   - in backticks, a word under a folder of src/ without "src/" (ui/Theme.h),
#     and a bare file name with a source extension quoted alone
#     (`PortalTiles.h`), which must be somewhere in the tree, or be made from a
#     .in template there.
# Paths with placeholders (<version>, *, ~) and those of a build tree or an
# installed system (build/..., share/..., /etc/...) are not the tree's.
set -eu

root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# Names a page quotes that are not files of the tree: the benchmark's
# generated map, by its name inside its package (drawn in the build tree by
# bench/CMakeLists.txt).
not_in_tree=' images/carteKTVS-BENCH-A0.png '

names=" $(find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune -o -type f -print \
          | sed 's|.*/||; s|\.in$||' | sort -u | tr '\n' ' ') "
top=$(ls -A | grep -Ev '^(\.git|build.*)$' | sed 's/[.]/[.]/g' | paste -sd '|' -)
src_folders=" $(cd src && find . -mindepth 1 -type d | sed 's|^\./||' | tr '\n' ' ') "

in_tree() {  # $1: a path from the root
    case "$not_in_tree" in *" $1 "*) return 0 ;; esac
    [ -e "$1" ] && return 0
    case "${1##*/}" in
        ''|*.*) return 1 ;;
    esac
    ls "$1".* >/dev/null 2>&1
}

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for page in README.md docs/*.md tools/*/README.md; do
    dir=$(dirname "$page")
    grep -noE '\]\([^)#[:space:]]+' "$page" | while IFS=: read -r line target; do
        target=${target#](}
        case "$target" in http*|mailto:*) continue ;; esac
        [ -e "$dir/$target" ] || echo "$page:$line: link $target"
    done
    grep -noE "(^|[^A-Za-z0-9_./<>-])($top)/[A-Za-z0-9_./@+*=-]*" "$page" | while IFS=: read -r line word; do
        case "$word" in [A-Za-z0-9_.]*) ;; *) word=${word#?} ;; esac
        word=${word%.}
        case "$word" in
            *=*) continue ;;  # a name given to a file on a command line
            *'*'*) ls $word >/dev/null 2>&1 || echo "$page:$line: $word" ;;
            *) in_tree "$word" || echo "$page:$line: $word" ;;
        esac
    done
    # Each quoted word as "line alone word", alone 1 when it is quoted by itself.
    grep -noE '`[^`]+`' "$page" | tr '`(),;"' '      ' | awk -F: '{
        line = $1; sub(/^[^:]*:/, ""); n = split($0, w, " ")
        for (i = 1; i <= n; i++) print line, (n == 1), w[i] }' |
    while read -r line alone word; do
        case "$word" in *'<'*|*'*'*|*'~'*|/*|*=*|-*|.*) continue ;; esac
        word=${word%.}; word=${word%:}
        first=${word%%/*}
        if [ "$first" != "$word" ]; then
            case "$src_folders" in *" $first "*)
                in_tree "src/$word" || echo "$page:$line: $word (under src/)" ;;
            esac
            continue
        fi
        # A bare name in a command is often a file the command writes.
        [ "$alone" = 1 ] || continue
        case "$word" in
            *.h|*.cpp|*.sh|*.cmake|*.py|*.tsv|*.conf|*.md|*.rc|*.manifest|*.txt)
                case "$names" in *" $word "*) ;; *) echo "$page:$line: $word (nowhere in the tree)" ;; esac ;;
        esac
    done
done > "$out"
if [ -s "$out" ]; then
    sed 's/$/ not found/' "$out"
    exit 1
fi
