#!/usr/bin/env python3
"""Drives the running portal as a user would and checks what a screen reader
is told over AT-SPI once a map page covers the map list.

Opens the map list (a click on the KTVS tile) and the first map (a click on
its row) with real X pointer events, dumps the accessibility tree, then checks
that the map is an image named by its title and that no row of the covered
list says it is showing; then goes back and checks that the rows are there
again. Exit status 0 when all of this holds.

Usage: a11y_tree.py APP_NAME
"""

import subprocess
import sys
import time

import pyatspi

MAP_TITLE = "Région de l'Orvanne"
TIMEOUT = 20.0  # seconds to wait for each step's condition


def wait_for(what, condition, found=lambda: ""):
    """Polls `condition` until it returns something true; fails after TIMEOUT,
    saying what `found` tells of what there was instead."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            result = condition()
        except Exception:  # the tree changes under us while pages come and go
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            sys.exit(f"FAIL: timed out waiting for {what} {found()}")
        time.sleep(0.1)


def walk(node, depth=0):
    """Yields (depth, node) for the node and everything below it."""
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def find(app, role, name):
    for _, node in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def click(node):
    """A primary click at the middle of the node, through the X server."""
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def dump(app):
    for depth, node in walk(app):
        states = " showing" if showing(node) else ""
        print(f"{'  ' * depth}[{node.getRoleName()}] {node.name!r}{states}")


def main():
    app = wait_for("the application on the accessibility bus", lambda: find_app(sys.argv[1]),
                   lambda: "applications: " + ", ".join(repr(a.name) for a in pyatspi.Registry.getDesktop(0)))
    ktvs = wait_for("the KTVS tile", lambda: find(app, "push button", "KTVS"))
    click(ktvs)
    row = wait_for("the row of the first map, showing",
                   lambda: (lambda r: r if r is not None and showing(r) else None)(find(app, "list item", MAP_TITLE)))
    click(row)
    # The map page is up once its title shows in its top bar.
    wait_for("the map page's title", lambda: any(n.getRoleName() == "label" and n.name == MAP_TITLE and showing(n)
                                                 for _, n in walk(app)))

    dump(app)
    nodes = [n for _, n in walk(app)]
    failures = []
    images = [n for n in nodes if n.getRoleName() == "image" and n.name == MAP_TITLE]
    if not images:
        named = [f"[{n.getRoleName()}]" for n in nodes if n.name == MAP_TITLE]
        failures.append(f"no image named {MAP_TITLE!r}; nodes with that name: {', '.join(named)}")
    rows = [n for n in nodes if n.getRoleName() == "list item" and showing(n)]
    if rows:
        failures.append(f"{len(rows)} list rows say they are showing under the map page, e.g. {rows[0].name!r}")

    # Back on the list, its rows are there again.
    click(wait_for("the map page's back control", lambda: next(
        n for _, n in walk(app) if n.getRoleName() == "push button" and n.name == "Back" and showing(n))))
    wait_for("the rows of the list again, showing",
             lambda: (lambda r: r if r is not None and showing(r) else None)(find(app, "list item", MAP_TITLE)))
    if any(n.getRoleName() == "image" for _, n in walk(app)):
        failures.append("the map's image is still in the tree after going back")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("PASS: the map is an image named by its title; no covered row is showing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
