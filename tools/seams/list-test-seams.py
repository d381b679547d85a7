#!/usr/bin/env python3
"""Lists the places where tests or the benchmarks reach into the product
other than through its public interface, one line each as path:line: kind: text.

  friend      a product header that befriends a *TestAccess type
  private-h   a _p.h under src/ that tests/, bench/ or tools/ include
  accessor    a product member named by such a _p.h (what only tests read)
  bench-build a KORIV_BENCH switch in the product's sources or build files

Run from anywhere: `tools/seams/list-test-seams.py [ROOT]`. Prints nothing
and exits 0 when there is no seam left; exits 1 when it lists any.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
SOURCE_SUFFIXES = {".h", ".cpp", ".hpp", ".cc"}
FRIEND = re.compile(r"\bfriend\s+(?:struct|class)\s+(\w*TestAccess)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^">]*_p\.h)[">]')
# `object.m_member` or `object.member(` inside an accessor's body.
MEMBER = re.compile(r"\b\w+\s*(?:\.|->)\s*(m_\w+|\w+)\s*(\()?")
BENCH = re.compile(r"\bKORIV_BENCH\b(?!_)")


def files(top, suffixes):
    base = ROOT / top
    if not base.is_dir():
        return []
    return sorted(p for p in base.rglob("*") if p.is_file() and p.suffix in suffixes)


def rel(path):
    return path.relative_to(ROOT).as_posix()


def lines(path):
    try:
        return path.read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError:
        return []


def main():
    found = []

    for path in files("src", {".h", ".hpp"}):
        for number, line in enumerate(lines(path), 1):
            match = FRIEND.search(line)
            if match:
                found.append(f"{rel(path)}:{number}: friend: {match.group(1)}")

    # Private headers of src/ that the outside includes, by file name.
    private = {p.name: p for p in files("src", {".h"}) if p.name.endswith("_p.h")}
    included = {}
    for top in ("tests", "bench", "tools"):
        for path in files(top, SOURCE_SUFFIXES):
            for number, line in enumerate(lines(path), 1):
                match = INCLUDE.match(line)
                if match and pathlib.PurePosixPath(match.group(1)).name in private:
                    name = pathlib.PurePosixPath(match.group(1)).name
                    included.setdefault(name, []).append(f"{rel(path)}:{number}")
    for name, users in sorted(included.items()):
        header = private[name]
        found.append(f"{rel(header)}:1: private-h: included by {', '.join(users)}")
        # What its accessors read of the product class.
        seen = set()
        for number, line in enumerate(lines(header), 1):
            if line.lstrip().startswith("//"):
                continue
            for match in MEMBER.finditer(line):
                member = match.group(1)
                if member in seen or member in {"cbegin", "cend", "begin", "end", "contains", "size", "exec", "quit"}:
                    continue
                if not member.startswith("m_") and not match.group(2):
                    continue
                seen.add(member)
                found.append(f"{rel(header)}:{number}: accessor: {member}")

    for top in ("src",):
        for path in files(top, SOURCE_SUFFIXES | {".txt", ".cmake"}):
            for number, line in enumerate(lines(path), 1):
                if BENCH.search(line):
                    found.append(f"{rel(path)}:{number}: bench-build: {line.strip()}")

    for entry in found:
        print(entry)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
