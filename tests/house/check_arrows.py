#!/usr/bin/env python3
"""Reads every #include of the program's rooms and fails on an arrow that
runs up the house, on a core that includes Qt or a window-side header, and on
the installer including anything of the browser. The rooms and what each may
use are those of CODE-MAP.md; keep the two together.

  check_arrows.py [SOURCE_DIR]
"""

import os
import re
import sys

# What each room may include besides itself (its core and, for the Qt side,
# its own window-side headers). Cores may include only cores.
MAY_USE = {
    "app": {"settings", "browse", "comm", "display", "document", "retrieval", "framework", "ulvport", "gif2bmp",
            "resources"},
    "browse": {"settings", "retrieval", "display", "document", "framework", "ulvport", "gif2bmp", "resources"},
    "comm": {"settings", "framework", "ulvport", "resources"},
    "retrieval": {"settings", "framework", "ulvport", "resources"},
    "display": {"settings", "document", "framework", "gif2bmp", "resources"},
    "document": {"settings", "framework", "resources"},
    "settings": set(),
    "resources": {"framework"},
    "framework": set(),
    "ulvport": set(),
    "gif2bmp": set(),
    "setup": set(),
}
ROOMS = set(MAY_USE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def is_core(path):
    parts = path.split("/")
    return len(parts) > 2 and parts[1] == "core" or parts[0] == "settings"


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
                        where = "%s:%d: includes %s" % (path, number, header)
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


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    faults = check(top)
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) break the rules of CODE-MAP.md" % len(faults))
        return 1
    print("every include follows CODE-MAP.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
