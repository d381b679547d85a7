#!/usr/bin/env python3
"""Lists the places where tests or the benchmarks reach into the product
other than through its public interface, one line each as path:line: kind: text.

  friend      a product header that befriends a *TestAccess type
  private-h   a _p.h under src/ that tests/, bench/ or tools/ include
  accessor    a product member named by such a _p.h (what only tests read)
  bench-build a KORIV_BENCH switch in the product's sources or build files
  test-only   a public member of a src/ header that tests/ or bench/ call
              (`.name(` or `->name(`) and that nothing in src/ calls
  test-signal a signal of a src/ header that tests/ or bench/ connect to
              (`&Class::name`) and that nothing in src/ connects to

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


ACCESS = re.compile(r"\bpublic\s*:|\b(?:private|protected)\s*(?:Q_SLOTS|slots)?\s*:|\b(?:Q_SIGNALS|signals)\s*:")
CLASS_START = re.compile(r"^\s*(class|struct)\s+(?:\w+\s+)?(\w+)\b[^;]*$")
# A member function declared on one line: `type name(args) const...;` or inline.
DECLARED = re.compile(r"(?<![:~\w])(\w+)\s*\(")
CALLED_OUTSIDE = re.compile(r"(?:\.|->)\s*(\w+)\s*\(")
NOT_NAMES = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "static_assert",
             "Q_OBJECT", "Q_PROPERTY", "Q_ENUM", "Q_INVOKABLE", "explicit", "operator", "noexcept",
             "alignas", "Q_DISABLE_COPY", "Q_DISABLE_COPY_MOVE"}


def public_members(path):
    """(line number, name, is a signal) of the member functions a header
    declares where they are public: after `public:` or `signals:`, or in a
    struct before any access label. Overrides are left out (the framework
    calls them)."""
    members = []
    depth = 0
    stack = []  # (depth at which the class body opens, access now public, class, in signals)
    pending = None
    for number, line in enumerate(lines(path), 1):
        code = line.split("//", 1)[0]
        start = CLASS_START.match(code)
        if start and not code.rstrip().endswith(";"):
            pending = start.group(1) == "struct"
        for label in ACCESS.finditer(code):
            if stack and depth == stack[-1][0]:
                signals = label.group(0).startswith(("signals", "Q_SIGNALS"))
                stack[-1][1] = label.group(0).startswith("public") or signals
                stack[-1][3] = signals
        if stack and depth == stack[-1][0] and stack[-1][1] and "override" not in code \
                and not code.lstrip().startswith(("#", "using", "friend", "Q_PROPERTY", "return")):
            match = DECLARED.search(code)
            if match and match.group(1) not in NOT_NAMES and match.group(1) != stack[-1][2]:
                members.append((number, match.group(1), stack[-1][3]))
        for char in code:
            if char == "{":
                depth += 1
                if pending is not None:
                    stack.append([depth, pending, start.group(2) if start else "", False])
                    pending = None
            elif char == "}":
                if stack and depth == stack[-1][0]:
                    stack.pop()
                depth -= 1
    return members


INCLUDE_ANY = re.compile(r'^\s*#\s*include\s+[<"](?:[^">]*/)?([^/">]+)[">]')


def src_includes():
    """For each src/ file, the file names it includes."""
    return {path: {m.group(1) for m in map(INCLUDE_ANY.match, lines(path)) if m}
            for path in files("src", SOURCE_SUFFIXES)}


def seeing(header, includes):
    """The src/ files that see `header`: itself, its own source file and what
    includes it, directly or through other headers (by file name)."""
    names = {header.name}
    grown = True
    while grown:
        grown = False
        for path, included in includes.items():
            if path.suffix in {".h", ".hpp"} and path.name not in names and included & names:
                names.add(path.name)
                grown = True
    return [path for path, included in includes.items()
            if path == header or path.with_suffix("") == header.with_suffix("") or included & names]


def called_in_src(name, declared_at, includes):
    """Whether a src/ file that sees the header calls or takes the address of
    `name` other than where it is declared or defined (`Class::name(` opening
    a definition). A same-named member of another class, called where the
    header is not seen, does not count. Textual: no types are resolved."""
    word = re.compile(r"(?<![\w~])" + re.escape(name) + r"\s*\(|::" + re.escape(name) + r"\b")
    definition = re.compile(r"^[\w:<>,*&\s]*\b\w+::" + re.escape(name) + r"\s*\(")
    for path in seeing(declared_at[0], includes):
        for number, line in enumerate(lines(path), 1):
            code = line.split("//", 1)[0]
            if not word.search(code) or (path, number) == declared_at or definition.match(code):
                continue
            return True
    return False


def connected_in_src(name, declared_at, includes):
    """Whether a src/ file that sees the header names the signal `name` as
    `&Class::name` (to connect to it or forward it)."""
    pointer = re.compile(r"&\s*[\w:]*::" + re.escape(name) + r"\b")
    for path in seeing(declared_at[0], includes):
        for number, line in enumerate(lines(path), 1):
            if (path, number) != declared_at and pointer.search(line.split("//", 1)[0]):
                return True
    return False


SIGNAL_OUTSIDE = re.compile(r"&\s*\w+::(\w+)\b")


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

    # Public members that only tests or the benchmarks call.
    outside = {}
    connected = {}
    for top in ("tests", "bench"):
        for path in files(top, SOURCE_SUFFIXES):
            for number, line in enumerate(lines(path), 1):
                for match in CALLED_OUTSIDE.finditer(line):
                    outside.setdefault(match.group(1), f"{rel(path)}:{number}")
                for match in SIGNAL_OUTSIDE.finditer(line):
                    connected.setdefault(match.group(1), f"{rel(path)}:{number}")
    includes = src_includes()
    for path in files("src", {".h", ".hpp"}):
        for number, name, signal in public_members(path):
            if signal:
                if name in connected and not connected_in_src(name, (path, number), includes):
                    found.append(f"{rel(path)}:{number}: test-signal: {name} (connected at {connected[name]})")
            elif name in outside and not called_in_src(name, (path, number), includes):
                found.append(f"{rel(path)}:{number}: test-only: {name} (called at {outside[name]})")

    for entry in found:
        print(entry)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
