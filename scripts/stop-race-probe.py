#!/usr/bin/env python3
"""Stops fetches on the simulated shell account (tests/e2e/host.py) the way
Ulvane's Stop Transfer does, and counts how often the account's bash is lost
afterwards (readline gets EOF or EIO and bash prints "exit").

  stop-race-probe.py [--trials N] [--mode MODE] [--seed S] [--verbose]

Modes (what is on the line when the stop bytes go out):
  fetch       the lynx fetch lines "lynx URL -source > F", "sz F" typed, then
              the stop bytes after a random delay (0..300 ms)
  quick       the same with a page that comes at once, so the stop bytes
              (0..150 ms) find lynx, bash between lynx and sz, or sz
  typeahead   the removal lines of a finished fetch ("\\n unalias rm\\n",
              "rm -f F\\n", "\\n", "\\n") and at once the next fetch's lines,
              then the stop bytes after a short random delay (0..20 ms): the
              moment the exchange stops a run of inline pictures
  intr        "rm -f F\\n" typed and a lone Ctrl-C after a random delay
              (0..10 ms): the bare race, nothing else on the line
  quit        the same with a lone Ctrl-\\ (SIGQUIT, which an interactive
              shell ignores) in place of the Ctrl-C

After every trial the shell is asked "echo READY-$((40+2))" (a Ctrl-C first,
then the question, a few times) and the trial counts as lost when bash has
gone. For the fetch modes, the time until the last child of bash has gone is
measured as well: from the stop bytes, or, for a child that outlived them by
3 s (an sz in raw mode), from the ZMODEM abort (CAN x10, BS x10) it then gets.

The account runs on a pseudo-terminal of this script; the web site
(tests/e2e/site.py) is started on a free port."""

import argparse
import os
import pty
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
HOST = os.path.join(REPO, "tests", "e2e", "host.py")
SITE = os.path.join(REPO, "tests", "e2e", "site.py")

STOP_WRITES = [b"\x03\x03", b"\x18\x18\x18", b"\x03\x03", b"\x18\x18\x18", b"\x19\x19\x19"]
ABORT = b"\x18" * 10 + b"\x08" * 10


class Account:
    """host.py on a pseudo-terminal: the pty child execs bash after the
    login, so its pid is the shell's."""

    def __init__(self, home):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execvp(sys.executable, [sys.executable, HOST, "--home", home])
        self.seen = bytearray()
        self.gone = False

    def send(self, data):
        os.write(self.master, data)

    def read_for(self, seconds, until=None):
        """Reads for `seconds` or until `until` shows up; returns what came."""
        got = bytearray()
        deadline = time.monotonic() + seconds
        while not self.gone:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                break
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            if not data:
                self.gone = True
                break
            got += data
            if until is not None and until in got:
                break
        self.seen += got
        return bytes(got)

    def quiet(self, gap=0.15, limit=3.0):
        """Waits until nothing has come for `gap` seconds (at most `limit`)."""
        got = bytearray()
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline and not self.gone:
            chunk = self.read_for(gap)
            if not chunk:
                break
            got += chunk
        return bytes(got)

    def alive(self):
        try:
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:
            return False
        return pid == 0 and not self.gone

    def processes(self):
        """(pid, parent, name) of every process."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    head, tail = f.read().rsplit(")", 1)
            except OSError:
                continue
            found.append((int(entry), int(tail.split()[1]), head.split("(", 1)[1]))
        return found

    def children(self):
        """Pids of the processes whose parent is the shell (the pty child
        itself, or the bash below it when the account runs under a tracer)."""
        table = self.processes()
        shell = self.pid
        if not any(pid == shell and name == "bash" for pid, _, name in table):
            shell = next((pid for pid, parent, name in table if parent == self.pid and name == "bash"), shell)
        return [pid for pid, parent, _ in table if parent == shell]

    def close(self):
        try:
            os.kill(self.pid, signal.SIGHUP)
        except ProcessLookupError:
            pass
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.master)


def log_in(account):
    assert b"login: " in account.read_for(10, b"login: "), "no login prompt"
    account.send(b"guest\r")
    assert b"Password: " in account.read_for(10, b"Password: "), "no password prompt"
    account.send(b"ulvane\r")
    assert b"$ " in account.read_for(10, b"$ "), "no shell prompt"
    account.quiet()


def shell_answers(account, tries=4):
    """The recovery: once the line is quiet, a Ctrl-C, then the question, a
    few times."""
    account.quiet(0.3, 3.0)
    for _ in range(tries):
        if not account.alive():
            return False
        account.send(b"\x03")
        account.quiet(0.2, 2.0)
        account.send(b"echo READY-$((40+2))\r")
        if b"READY-42" in account.read_for(3.0, b"READY-42"):
            account.quiet()
            return True
    return False


def send_stop(account):
    for piece in STOP_WRITES:
        account.send(piece)


def wait_children_gone(account, limit=70.0, abort_after=3.0):
    """(seconds, aborted): how long until bash had no child left (None when
    one was still there at `limit`). A child still there after `abort_after`
    seconds (an sz in raw mode that the stop bytes did not end) gets the
    ZMODEM abort once; the time is then counted from the abort."""
    start = time.monotonic()
    aborted = None
    while time.monotonic() - start < limit:
        if not account.children():
            return time.monotonic() - (aborted or start), aborted is not None
        if aborted is None and time.monotonic() - start >= abort_after:
            account.send(ABORT)
            aborted = time.monotonic()
        account.read_for(0.002)
    return None, aborted is not None


def fetch_lines(port, name, page):
    url = "http://127.0.0.1:%d/%s" % (port, page)
    return [b"\n", ('lynx "%s" -source > %s' % (url, name)).encode(), b"\n", ("sz %s" % name).encode(), b"\n"]


def removal_lines(name):
    return [b"\n unalias rm\n", ("rm -f %s" % name).encode(), b"\n", b"", b"\n"]


def trial(account, mode, port, rng, index):
    name = "probe%d.htm" % index
    gone_after = None, False
    if mode in ("intr", "quit"):
        account.send(("rm -f %s\n" % name).encode())
        time.sleep(rng.uniform(0, 0.010))
        account.send(b"\x03" if mode == "intr" else b"\x1c")
    else:
        writes = fetch_lines(port, name, "slow.htm" if mode == "fetch" else "index.htm")
        if mode == "typeahead":
            writes = removal_lines(name) + writes
            delay = rng.uniform(0, 0.020)
        elif mode == "quick":
            delay = rng.uniform(0, 0.150)
        else:
            delay = rng.uniform(0, 0.300)
        for piece in writes:
            account.send(piece)
        time.sleep(delay)
        send_stop(account)
        gone_after = wait_children_gone(account)
    return shell_answers(account), gone_after


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--trials", type=int, default=50)
    parser.add_argument("--mode", choices=["fetch", "quick", "typeahead", "intr", "quit"], default="typeahead")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="stop-race-")
    port_file = os.path.join(work, "port")
    site = subprocess.Popen([sys.executable, SITE, "--port-file", port_file],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lost = 0
    worst = {False: 0.0, True: 0.0}
    try:
        while not os.path.exists(port_file):
            time.sleep(0.01)
        port = int(open(port_file).read())
        account = None
        for index in range(args.trials):
            if account is None:
                account = Account(os.path.join(work, "account"))
                log_in(account)
            account.seen.clear()
            answered, (gone_after, aborted) = trial(account, args.mode, port, rng, index)
            if gone_after is not None:
                worst[aborted] = max(worst[aborted], gone_after)
            if not answered:
                lost += 1
                tail = bytes(account.seen[-120:])
                print("trial %d: shell lost; the line's last bytes: %r" % (index, tail), flush=True)
                account.close()
                account = None
            elif args.verbose:
                how = "" if gone_after is None else ", children gone %.3f s after the %s" % (
                    gone_after, "abort" if aborted else "stop bytes")
                print("trial %d: ok%s" % (index, how), flush=True)
        if account is not None:
            account.close()
    finally:
        site.terminate()
        site.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("mode %s: %d of %d trials lost the shell" % (args.mode, lost, args.trials))
    if args.mode not in ("intr", "quit"):
        print("worst time until bash had no child: %.3f s after the stop bytes, %.3f s after the abort"
              % (worst[False], worst[True]))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
