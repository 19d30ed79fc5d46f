#!/usr/bin/env python3
"""A line between Ulvane and a program: runs the program on a pseudo-terminal
of its own and copies bytes both ways, counting them, optionally at a fixed
line rate (bytes per second, each way), like a modem link of that speed.

  line_relay.py --counts FILE [--rate N] [--log LOG] -- PROGRAM ARGS...

FILE is rewritten after every chunk with two lines, "up N" (towards the
program) and "down N" (towards Ulvane). LOG, when given, gets one line per
chunk once it has gone through: the time, "up" or "down", the byte count,
and the ZMODEM headers it holds (ZRQINIT, ZFIN by their hex form)."""

import argparse
import os
import pty
import selectors
import signal
import sys
import time
import tty


class Throttle:
    """Lets `rate` bytes per second through (0: no limit). Each byte has its
    slot on the line: right after the byte before it, and never before it
    arrived; a late wake-up is not lost as line time, and an idle line banks
    none."""

    def __init__(self, rate):
        self.rate = rate
        self.next_free = time.monotonic()

    def pass_bytes(self, count, arrived):
        if not self.rate:
            return
        self.next_free = max(self.next_free, arrived) + count / self.rate
        delay = self.next_free - time.monotonic()
        if delay > 0:
            time.sleep(delay)


def write_all(fd, data, throttle, chunk):
    arrived = time.monotonic()
    for i in range(0, len(data), chunk):
        piece = data[i:i + chunk]
        throttle.pass_bytes(len(piece), arrived)
        while piece:
            written = os.write(fd, piece)
            piece = piece[written:]


def save_counts(path, up, down):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("up %d\ndown %d\n" % (up, down))
    os.replace(tmp, path)


HEADERS = {b"\x18B00": "ZRQINIT", b"\x18B08": "ZFIN", b"\x18B01": "ZRINIT"}


def log_chunk(log, direction, data):
    if log is None:
        return
    marks = [name for pattern, name in HEADERS.items() if pattern in data]
    log.write("%.6f %s %d %s\n" % (time.monotonic(), direction, len(data), ",".join(marks) or "-"))
    log.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--counts", required=True)
    parser.add_argument("--rate", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    program = args.program[1:] if args.program[:1] == ["--"] else args.program
    if not program:
        parser.error("no program")

    pid, master = pty.fork()
    if pid == 0:
        os.execvp(program[0], program)
    if os.isatty(0):
        tty.setraw(0)
    # Small pieces keep the rate even; without a rate, whole reads go through.
    chunk = max(1, args.rate // 50) if args.rate else 65536
    up_throttle, down_throttle = Throttle(args.rate), Throttle(args.rate)
    up = down = 0
    log = open(args.log, "a") if args.log else None
    save_counts(args.counts, up, down)
    selector = selectors.DefaultSelector()
    selector.register(0, selectors.EVENT_READ)
    selector.register(master, selectors.EVENT_READ)
    try:
        while True:
            for key, _ in selector.select():
                try:
                    data = os.read(key.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    return 0
                if key.fd == 0:
                    write_all(master, data, up_throttle, chunk)
                    up += len(data)
                    log_chunk(log, "up", data)
                else:
                    write_all(1, data, down_throttle, chunk)
                    down += len(data)
                    log_chunk(log, "down", data)
                save_counts(args.counts, up, down)
    finally:
        try:
            os.kill(pid, signal.SIGHUP)
        except ProcessLookupError:
            pass


if __name__ == "__main__":
    sys.exit(main())
