#!/usr/bin/env python3
"""Records the byte streams the emulator tests replay.

Each program runs in a tmux pane of 80x24 (TERM as noted); pipe-pane keeps
exactly what the program wrote to its terminal. Run by hand when a fixture is
to be re-made:  python3 record_streams.py [outdir]
"""
import os
import subprocess
import sys
import tempfile
import time

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
WORK = tempfile.mkdtemp(prefix="ulvrec-")
CONF = os.path.join(WORK, "tmux.conf")
with open(CONF, "w") as f:
    f.write("set -g status off\n")
COUNTER = [0]


def tmux(*args):
    socket = "ulvrec%d-%d" % (os.getpid(), COUNTER[0])
    subprocess.run(["tmux", "-L", socket, "-f", CONF] + list(args), check=args[0] != "kill-server")


def record(name, command, steps, settle=1.0):
    tmux("new-session", "-d", "-s", "rec", "-x", "80", "-y", "24", "-c", WORK,
         "sh -c 'sleep 0.5; exec " + command + "'")
    target = os.path.join(OUT, name)
    if os.path.exists(target):
        os.remove(target)
    tmux("pipe-pane", "-t", "rec", "-o", "cat > " + target)
    time.sleep(settle)
    for step in steps:
        if isinstance(step, float):
            time.sleep(step)
        else:
            tmux("send-keys", "-t", "rec", *step)
    time.sleep(0.8)
    tmux("kill-server")
    COUNTER[0] += 1  # a fresh server for the next recording
    print(name, os.path.getsize(target))


def write_files():
    with open(os.path.join(WORK, "notes.txt"), "w") as f:
        for i in range(1, 41):
            f.write("line %d of the notes, some words to fill it\n" % i)
    with open(os.path.join(WORK, "page.html"), "w") as f:
        f.write("""<html><head><title>Test page</title></head><body>
<h1>Heading one</h1><p>A paragraph with <a href="a.html">a link</a> and
<b>bold</b> and <i>italic</i> text that goes on long enough to wrap over
more than a single line of the terminal screen.</p>
<ul><li>First item</li><li>Second item <a href="b.html">second link</a></li></ul>
<h2>Form</h2><form><input name=q size=20> <input type=submit value=Go></form>
<pre>  preformatted   text
    kept as is</pre></body></html>
""")


def main():
    write_files()
    shell = "env TERM=vt100 PS1=\"$ \" bash --norc --noprofile -i"
    record("shell.bin", shell, [
        ["echo hello world", "Enter"], 0.3,
        ["printf '\\033[1;31mred\\033[0m and\\tTab\\tstops\\n'", "Enter"], 0.3,
        ["seq 1 30", "Enter"], 0.3,
        ["echo $(seq 100 140)", "Enter"], 0.3,
        ["echx", "BSpace", "o fixed", "Enter"], 0.3,
        ["ls -l notes.txt page.html", "Enter"], 0.3,
    ])
    record("vi.bin", "env TERM=vt100 vim -u NONE -i NONE -N -n notes.txt", [
        1.0, ["G"], 0.3, ["gg"], 0.3, ["5G"], 0.2, ["dd"], 0.2,
        ["o", "an inserted line", "Escape"], 0.3,
        ["/line 2", "Enter"], 0.3, [":set number", "Enter"], 0.3, ["15G"], 0.3,
    ])
    record("vi-xterm.bin", "env TERM=xterm vim -u NONE -i NONE -N -n notes.txt", [
        1.0, [":syntax on", "Enter"], 0.3, ["10G"], 0.2, ["x"], 0.2, ["A", " appended", "Escape"], 0.3,
    ])
    record("top.bin", "env TERM=vt100 top -n 1", [1.5])
    record("lynx.bin", "env TERM=vt100 lynx -nopause page.html", [2.0, ["Down"], 0.5, ["Down"], 0.5])
    record("vttest.bin", "env TERM=vt100 vttest", [1.0, ["1", "Enter"], 1.5])  # menu, then the first screen of test 1
    # Screen features: wrap, tabs, 132 and 80 columns on light and dark background.
    record("vttest-screen.bin", "env TERM=vt100 vttest",
           [1.0, ["2", "Enter"]] + [1.0, ["Enter"]] * 5 + [1.0])


main()
