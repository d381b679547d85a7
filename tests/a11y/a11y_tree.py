#!/usr/bin/env python3
"""Drives the running portal as a user would and checks what a screen reader
is told over AT-SPI on each page, dumping the tree of each.

Home: each tile's name is read once, by its button, whose description says
in words what it does, with no percent-escape, and whose extents lie where
the tile is drawn on the screen (at any scale). A notice (a click on BROXEN):
a modal alert named by its title whose description is its message, read once.
The map list (a click on KTVS): a list named "Liste des cartes" whose rows'
one action is Press. The first map (a click on its row): an image named by
its title, with no row of the covered list showing; back on the list, the
rows are there again. All with real X pointer events at the extents AT-SPI
reports. Exit status 0 when all of this holds.

Usage: a11y_tree.py APP_NAME
"""

import subprocess
import sys
import time

import pyatspi

MAP_TITLE = "Région de l'Orvanne"
TILES = ["Site internet", "Messagerie Pro", "KORIV Meet", "Intranet", "VANTIX", "Youtube KORIV",
         "Facebook KORIV", "KTVS", "Annuaire KORIV", "BROXEN", "ULMI"]
NOTICE_TITLE = "Info BROXEN"
NOTICE_MESSAGE = "Bien vouloir prendre attache avec la Direction Generale des Travaux d'Infrastructures du KORIV"
LIST_NAME = "Liste des cartes"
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


def dump(app, page):
    print(f"--- the tree on the {page}")
    for depth, node in walk(app):
        states = " showing" if showing(node) else ""
        if node.getState().contains(pyatspi.STATE_MODAL):
            states += " modal"
        description = f" ({node.description!r})" if node.description else ""
        print(f"{'  ' * depth}[{node.getRoleName()}] {node.name!r}{description}{states}")


def window_geometry():
    """The portal window's client area on the X screen: x, y, width, height."""
    wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vivevoz KORIV$"],
                         check=True, capture_output=True, text=True).stdout.split()[0]
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                           check=True, capture_output=True, text=True).stdout
    values = dict(line.split("=") for line in shell.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def showing_nodes(app, role, name):
    return [n for _, n in walk(app) if showing(n) and n.name == name and (role is None or n.getRoleName() == role)]


def check_home(app, failures):
    """Each tile read once, described in words, where it is drawn."""
    wx, wy, ww, wh = window_geometry()
    for label in TILES:
        nodes = [n for _, n in walk(app) if n.name == label]
        if [n.getRoleName() for n in nodes] != ["push button"]:
            failures.append(f"tile {label!r} is read by {[n.getRoleName() for n in nodes]}, not by its button alone")
            continue
        description = nodes[0].description
        if not description.startswith(("Ouvre ", "Affiche ")) or "%" in description:
            failures.append(f"tile {label!r}: description {description!r}")
        x, y, w, h = nodes[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # The grid's cells are a quarter of the width less margins and gaps.
        if not (wx <= x and x + w <= wx + ww and wy <= y and w > ww / 8):
            failures.append(f"tile {label!r}: extents {x},{y} {w}x{h} outside the window {wx},{wy} {ww}x{wh}"
                            " or too small for its cell")


def check_notice(app, failures):
    alerts = [n for _, n in walk(app) if n.name == NOTICE_TITLE and n.getRoleName() != "label"]
    if [n.getRoleName() for n in alerts] != ["alert"]:
        failures.append(f"the notice is {[n.getRoleName() for n in alerts]}, not one alert")
        return
    if not alerts[0].getState().contains(pyatspi.STATE_MODAL):
        failures.append("the notice is not modal")
    if alerts[0].description != NOTICE_MESSAGE:
        failures.append(f"the notice's text is {alerts[0].description!r}, not its message")
    readers = [n for _, n in walk(app) if NOTICE_MESSAGE in (n.name, n.description)]
    if len(readers) != 1:
        failures.append(f"the notice's message is read by {len(readers)} nodes")


def check_list(app, failures):
    lists = [n for _, n in walk(app) if n.getRoleName() == "list" and n.name == LIST_NAME]
    if len(lists) != 1:
        failures.append(f"no one list named {LIST_NAME!r}: lists are "
                        f"{[n.name for _, n in walk(app) if n.getRoleName() == 'list']}")
        return
    row = find(app, "list item", MAP_TITLE)
    action = row.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["Press"]:
        failures.append(f"the rows' actions are {names}, not Press")


def main():
    app = wait_for("the application on the accessibility bus", lambda: find_app(sys.argv[1]),
                   lambda: "applications: " + ", ".join(repr(a.name) for a in pyatspi.Registry.getDesktop(0)))
    failures = []
    ktvs = wait_for("the KTVS tile", lambda: find(app, "push button", "KTVS"))
    dump(app, "home page")
    check_home(app, failures)

    click(wait_for("the BROXEN tile", lambda: find(app, "push button", "BROXEN")))
    wait_for("the notice", lambda: any(n.name == NOTICE_TITLE and showing(n) for _, n in walk(app)))
    dump(app, "notice")
    check_notice(app, failures)
    click(wait_for("the notice's button", lambda: next(
        n for _, n in walk(app) if n.getRoleName() == "push button" and n.name == "OK" and showing(n))))
    wait_for("the notice gone", lambda: not any(n.name == NOTICE_TITLE for _, n in walk(app)))

    click(ktvs)
    row = wait_for("the row of the first map, showing",
                   lambda: (lambda r: r if r is not None and showing(r) else None)(find(app, "list item", MAP_TITLE)))
    dump(app, "map list")
    check_list(app, failures)
    click(row)
    # The map page is up once its title shows in its top bar.
    wait_for("the map page's title", lambda: any(n.getRoleName() == "label" and n.name == MAP_TITLE and showing(n)
                                                 for _, n in walk(app)))

    dump(app, "map page")
    nodes = [n for _, n in walk(app)]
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
        print("PASS: each page's tree as a screen reader should be told it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
