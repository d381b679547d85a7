#!/usr/bin/env python3
"""Contrast ratios measured on a screenshot, region by region.

    measure-contrast.py SHOT.png REGIONS.tsv PAGE [X Y]

Each line of REGIONS.tsv (tab-separated; '#' starts a comment) names one
thing to measure on one page:  page  name  kind  x  y  width  height
with the rectangle in the window, whose top left corner is at X, Y in the
shot (0, 0 by default). Only the lines of PAGE are measured. kind is "text" (needs 4.5:1) or "mark" (a ring, a glyph or a boundary:
needs 3:1). Within the rectangle, the background is its most frequent
colour and the foreground the colour that stands out from it the most,
among colours covering at least 3 pixels (the core of a glyph's strokes,
not its anti-aliased edge). Prints a Markdown table; exits 1 if any pair
falls below its minimum. Needs ImageMagick's convert (Debian: imagemagick).
"""
import collections
import subprocess
import sys

MINIMUM = {"text": 4.5, "mark": 3.0}


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def pixels(shot, x, y, w, h):
    # ImageMagick's text dump: "x,y: (r,g,b)  #RRGGBB  srgb(...)" per pixel.
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-depth", "8", "-alpha", "off", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines()[1:]:
        hexa = line.split("#", 1)[1][:6]
        yield tuple(int(hexa[i:i + 2], 16) for i in (0, 2, 4))


def measure(shot, x, y, w, h):
    counts = collections.Counter(pixels(shot, x, y, w, h))
    background = counts.most_common(1)[0][0]
    candidates = [c for c, n in counts.items() if n >= 3 and c != background] or [background]
    foreground = max(candidates, key=lambda c: ratio(c, background))
    return foreground, background, ratio(foreground, background)


def main():
    shot, regions, page = sys.argv[1], sys.argv[2], sys.argv[3]
    dx, dy = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (0, 0)
    failed = False
    print(f"| {page} | kind | foreground | background | ratio | needed |")
    print("|---|---|---|---|---|---|")
    with open(regions, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].rstrip("\n")
            if not line.strip():
                continue
            where, name, kind, *box = line.split("\t")
            if where != page:
                continue
            x, y, w, h = map(int, box)
            fg, bg, r = measure(shot, x + dx, y + dy, w, h)
            ok = r >= MINIMUM[kind]
            failed |= not ok
            hexa = lambda c: "#%02X%02X%02X" % c
            print(f"| {name} | {kind} | {hexa(fg)} | {hexa(bg)} | {r:.2f}:1 | {MINIMUM[kind]}:1{'' if ok else ' FAIL'} |")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
