#!/usr/bin/env python3
"""A Hayes-compatible modem on a terminal, for Ulvane's "exec:" lines.

  modem.py --home DIR [--number NUMBER=PLAN ...] [--state FILE] [host.py options]

It answers AT commands (AT, ATZ, AT&F, ATE0/1, ATV0/1, ATQ0/1, ATH, ATA, ATO,
ATI, ATX, ATL, ATM, ATSn=v, ATSn?, ATDT/ATDP with a number, A/) with OK or
ERROR. What a dialled number does is its plan: the steps of the calls made to
it, one per call, the last repeated:

  connect[:SECONDS]  "CONNECT 14400/ARQ" after the delay (default 2), then the
                     simulated shell account of host.py on the line, and
                     "NO CARRIER" when the account hangs up
  busy, nodialtone, nocarrier   that answer after a second
  ring               "RING" every second until S7 seconds have passed
  silent             no answer at all

for example 5550100=busy;connect:1 (busy at the first call, then connected).
Numbers are compared without "-", "," and spaces. Without a plan of its own a
number answers NO CARRIER. --state keeps the count of calls per number in a
file, so that a plan carries on when the modem is started anew for each call
(Ulvane's dialer reopens the line for every pass). "+++" with a second of
silence on either side (S12, in fiftieths of a second; 0: no guard time)
returns to the command state while online; ATO goes back online, ATH hangs up.
"""

import argparse
import json
import os
import pty
import selectors
import signal
import sys
import termios
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))

BUILT_IN_PLANS = {
    "5550100": "connect:2",
    "5550101": "busy",
    "5550102": "nodialtone",
    "5550103": "nocarrier",
    "5550104": "ring",
    "5550105": "silent",
    "5550106": "busy;connect:1",
}

RESULTS = {"OK": 0, "CONNECT": 1, "RING": 2, "NO CARRIER": 3, "ERROR": 4, "NO DIAL TONE": 6, "BUSY": 7,
           "CONNECT 14400/ARQ": 1}


class Modem:
    def __init__(self, args):
        self.args = args
        self.plans = dict(BUILT_IN_PLANS)
        for setting in args.number:
            number, _, plan = setting.partition("=")
            self.plans[normalise(number)] = plan
        self.reset()
        self.line = bytearray()
        self.child = None          # (pid, master fd) of the account while a call is up
        self.online = False        # bytes go to the account
        self.pending = None        # (deadline, action) of a call being placed
        self.ring_until = None
        self.next_ring = None
        self.last_input = time.monotonic()
        self.plus_count = 0
        self.plus_time = 0.0

    def reset(self):
        self.echo = True
        self.verbose = True
        self.quiet = False
        self.registers = {2: 43, 3: 13, 4: 10, 5: 8, 7: 50, 12: 50}

    # ---- output -----------------------------------------------------------

    def write(self, data):
        if isinstance(data, str):
            data = data.encode("latin-1")
        os.write(1, data)

    def result(self, word):
        if self.quiet:
            return
        if self.verbose:
            self.write("\r\n%s\r\n" % word)
        else:
            self.write("%d\r" % RESULTS.get(word, 4))

    # ---- command state ----------------------------------------------------

    def command_byte(self, byte):
        if byte == 10:
            # The line feed after a carriage return neither ends nor abandons anything;
            # alone it ends a command line (some programs send "ATZ\n").
            if self.line and not (self.pending or self.ring_until):
                text = self.line.decode("latin-1").strip()
                self.line.clear()
                self.command_line(text)
            return
        if self.pending or self.ring_until:
            # Any key while a call is being placed abandons it.
            self.pending = None
            self.ring_until = None
            self.result("NO CARRIER")
            return
        if self.echo:
            self.write(bytes([byte]))
        if byte == self.registers[5] or byte == 127:
            del self.line[-1:]
            return
        if byte == self.registers[3]:
            text = self.line.decode("latin-1").strip()
            self.line.clear()
            if text:
                self.command_line(text)
            return
        self.line.append(byte)
        if self.line.upper() == b"A/":
            self.line.clear()
            self.command_line(getattr(self, "last_command", "AT"))

    def command_line(self, text):
        upper = text.upper()
        if not upper.startswith("AT"):
            self.result("ERROR")
            return
        self.last_command = text
        rest = upper[2:].replace(" ", "")
        i = 0
        while i < len(rest):
            c = rest[i]
            i += 1
            if c == "D":
                self.dial(rest[i:])
                return
            if c == "&":
                if i < len(rest) and rest[i] == "F":
                    self.reset()
                    i += 1
                    continue
                i += 1  # other &-commands are taken as they come
                continue
            if c == "S":
                j = i
                while j < len(rest) and rest[j].isdigit():
                    j += 1
                if j == i:
                    self.result("ERROR")
                    return
                register = int(rest[i:j])
                if j < len(rest) and rest[j] == "?":
                    self.write("\r\n%03d\r\n" % self.registers.get(register, 0))
                    i = j + 1
                    continue
                if j < len(rest) and rest[j] == "=":
                    k = j + 1
                    while k < len(rest) and rest[k].isdigit():
                        k += 1
                    self.registers[register] = int(rest[j + 1:k] or "0") & 255
                    i = k
                    continue
                self.result("ERROR")
                return
            j = i
            while j < len(rest) and rest[j].isdigit():
                j += 1
            value = int(rest[i:j]) if j > i else 0
            i = j
            if c == "E":
                self.echo = value == 1
            elif c == "V":
                self.verbose = value == 1
            elif c == "Q":
                self.quiet = value == 1
            elif c == "Z":
                self.reset()
            elif c == "H":
                self.hang_up()
            elif c == "A":
                self.result("NO CARRIER")  # nobody is calling
                return
            elif c == "O":
                if self.child:
                    self.online = True
                    self.result("CONNECT 14400/ARQ")
                else:
                    self.result("NO CARRIER")
                return
            elif c == "I":
                self.write("\r\nUlvane test modem 14400\r\n")
            elif c in "XLMBNW":
                pass
            else:
                self.result("ERROR")
                return
        self.result("OK")

    def dial(self, rest):
        number = normalise("".join(ch for ch in rest if ch.isdigit() or ch in "#*"))
        step = self.next_step(number)
        name, _, delay = step.partition(":")
        now = time.monotonic()
        if name == "connect":
            self.pending = (now + float(delay or 2), "connect")
        elif name in ("busy", "nodialtone", "nocarrier"):
            word = {"busy": "BUSY", "nodialtone": "NO DIAL TONE", "nocarrier": "NO CARRIER"}[name]
            self.pending = (now + 1.0, word)
        elif name == "ring":
            self.ring_until = now + self.registers[7]
            self.next_ring = now + 1.0
        elif name == "silent":
            self.pending = (now + 10 ** 6, "silent")
        else:
            self.pending = (now + 1.0, "NO CARRIER")

    def next_step(self, number):
        steps = self.plans.get(number, "nocarrier").split(";")
        calls = {}
        if self.args.state:
            try:
                with open(self.args.state) as f:
                    calls = json.load(f)
            except (OSError, ValueError):
                calls = {}
        made = calls.get(number, 0)
        calls[number] = made + 1
        if self.args.state:
            tmp = self.args.state + ".tmp"
            with open(tmp, "w") as f:
                json.dump(calls, f)
            os.replace(tmp, self.args.state)
        return steps[min(made, len(steps) - 1)]

    # ---- calls ------------------------------------------------------------

    def connect(self):
        self.result("CONNECT 14400/ARQ")
        argv = [sys.executable, os.path.join(HERE, "host.py"), "--home", self.args.home] + self.args.host_options
        pid, master = pty.fork()
        if pid == 0:
            os.execv(argv[0], argv)
        self.child = (pid, master)
        self.online = True
        self.selector.register(master, selectors.EVENT_READ)

    def hang_up(self):
        if not self.child:
            return
        pid, master = self.child
        self.child = None
        self.online = False
        self.selector.unregister(master)
        os.close(master)
        try:
            os.kill(pid, signal.SIGHUP)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)

    def online_byte(self, byte, now):
        # "+++" after a guard time of silence, then silence again: command state.
        guard = self.registers[12] / 50.0
        if byte == self.registers[2] and (self.plus_count > 0 or now - self.last_input >= guard):
            self.plus_count += 1
            self.plus_time = now
        else:
            self.plus_count = 0
        os.write(self.child[1], bytes([byte]))

    def tick(self, now):
        if self.pending and now >= self.pending[0]:
            _, action = self.pending
            self.pending = None
            if action == "connect":
                self.connect()
            elif action != "silent":
                self.result(action)
        if self.ring_until:
            if now >= self.ring_until:
                self.ring_until = None
                self.result("NO CARRIER")
            elif now >= self.next_ring:
                self.result("RING")
                self.next_ring += 1.0
        if self.online and self.plus_count >= 3 and now - self.plus_time >= self.registers[12] / 50.0:
            self.plus_count = 0
            self.online = False
            self.result("OK")

    def run(self):
        self.selector = selectors.DefaultSelector()
        self.selector.register(0, selectors.EVENT_READ)
        while True:
            for key, _ in self.selector.select(timeout=0.05):
                if key.fd == 0:
                    data = os.read(0, 4096)
                    if not data:
                        self.hang_up()
                        return 0
                    now = time.monotonic()
                    for byte in data:
                        if self.online:
                            self.online_byte(byte, now)
                        else:
                            self.command_byte(byte)
                    self.last_input = now
                else:
                    try:
                        data = os.read(key.fd, 65536)
                    except OSError:
                        data = b""
                    if data:
                        if self.online:
                            self.write(data)
                    else:
                        self.hang_up()
                        self.result("NO CARRIER")
            self.tick(time.monotonic())


def normalise(number):
    return "".join(ch for ch in number if ch not in "-, ")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--home", required=True, help="the simulated account's home directory")
    parser.add_argument("--number", action="append", default=[], metavar="NUMBER=PLAN")
    parser.add_argument("--state", help="a file that keeps the count of calls per number")
    args, host_options = parser.parse_known_args()
    args.host_options = host_options
    if os.isatty(0):
        tty.setraw(0, termios.TCSANOW)
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(0))
    modem = Modem(args)
    try:
        return modem.run()
    finally:
        modem.hang_up()


if __name__ == "__main__":
    sys.exit(main())
