#!/usr/bin/env python3
"""Reads every #include of the program's rooms and fails on an arrow that
runs up the house, on a core that includes Qt or a window-side header, and on
the installer including anything of the browser. The rooms and what each may
use are those of CODE-MAP.md; keep the two together.

Includes that still run up while the rooms are moved onto contexts are listed
in known_upward_includes.txt: one not listed fails, and so does a listed one
that is gone (take it off the list), so the list only shrinks.

  check_arrows.py [SOURCE_DIR]
"""

import os
import re
import sys

# What each room may include besides itself (its core and, for the Qt side,
# its own window-side headers). Cores may include only cores.
LOWER = {"state", "framework", "ulvport", "gif2bmp", "resources"}
MAY_USE = {
    "app": {"browse", "comm", "display", "document", "retrieval"} | LOWER,
    "browse": {"retrieval", "display", "document"} | LOWER,
    "comm": LOWER,
    "retrieval": {"document"} | LOWER,
    "display": {"document"} | LOWER,
    "document": LOWER,
    "ulvport": {"state", "framework"},
    "framework": {"state"},
    "resources": {"framework"},
    "gif2bmp": set(),
    "state": set(),
    "setup": set(),
}
ROOMS = set(MAY_USE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def is_core(path):
    parts = path.split("/")
    return len(parts) > 2 and parts[1] == "core" or False


def qt_header(name):
    return name.startswith("Q") or name.startswith("qt") or name.startswith("Qt")


def check(top):
    faults = []
    for room in sorted(ROOMS):
        base = os.path.join(top, room)
        for folder, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), top)
                core = is_core(path)
                with open(os.path.join(top, path), errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        found = INCLUDE.match(line)
                        if not found:
                            continue
                        header = found.group(2)
                        where = "%s includes %s" % (path, header)
                        target = header.split("/")[0]
                        if core and qt_header(header):
                            faults.append(where + " (a core holds no Qt)")
                            continue
                        if target not in ROOMS:
                            continue
                        if target != room and target not in MAY_USE[room]:
                            faults.append(where + " (%s may not use %s)" % (room, target))
                        elif core and not is_core(header):
                            faults.append(where + " (a core includes only cores)")
    return faults


def known_upward(here):
    known = set()
    with open(os.path.join(here, "known_upward_includes.txt")) as listing:
        for line in listing:
            line = line.strip()
            if line and not line.startswith("#"):
                known.add(line)
    return known


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(here))
    faults = check(top)
    known = known_upward(here)
    new = [fault for fault in faults if fault.split(" (")[0] not in known]
    seen = {fault.split(" (")[0] for fault in faults}
    gone = sorted(known - seen)
    for fault in new:
        print(fault)
    for entry in gone:
        print("%s: no longer there; take it off known_upward_includes.txt" % entry)
    if new or gone:
        return 1
    print("every include follows CODE-MAP.md (%d known upward includes left)" % len(known))
    return 0


if __name__ == "__main__":
    sys.exit(main())
