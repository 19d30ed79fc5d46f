#!/usr/bin/env python3
"""The simulated shell account: a login front that asks "login:" and
"Password:", accepts one test account and then runs a shell with TERM=vt100
and a PATH holding lynx, lrzsz and host/ulvagent, in the account's home.

On a terminal (the way Ulvane's "exec:" lines run it):
  host.py --home DIR [--user guest] [--password ulvane] [--shell bash|dash|sh|ksh|tcsh|zsh]

As a TCP service for "tcp:" lines, one pseudo-terminal per connection:
  host.py --home DIR --listen 0 --port-file FILE
"""

import argparse
import os
import pty
import selectors
import signal
import socket
import sys
import termios

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HOST_PROGRAMS = os.path.join(REPO, "host")
MAX_TRIES = 3
# Interactive, and without the start-up files of the machine or the account.
SHELL_OPTIONS = {"bash": ["--noprofile", "--norc"], "zsh": ["-f"], "tcsh": ["-f"]}


def write(text):
    os.write(1, text.encode())


def read_line(limit=256):
    """One line from the terminal, without its line end; None at end of input."""
    data = bytearray()
    while True:
        chunk = os.read(0, 1)
        if not chunk:
            return None if not data else data.decode("latin-1")
        if chunk in (b"\r", b"\n"):
            return data.decode("latin-1")
        if len(data) < limit:
            data += chunk


def read_secret(prompt):
    """Shows `prompt` and reads a line with the terminal's echo off (turned off
    before the prompt appears, so nothing typed after it is ever echoed)."""
    try:
        saved = termios.tcgetattr(0)
    except termios.error:
        write(prompt)
        return read_line()
    quiet = list(saved)
    quiet[3] &= ~termios.ECHO
    termios.tcsetattr(0, termios.TCSANOW, quiet)
    write(prompt)
    try:
        return read_line()
    finally:
        termios.tcsetattr(0, termios.TCSANOW, saved)
        write("\n")


def shell_environment(args):
    env = {
        "TERM": "vt100",
        "HOME": args.home,
        "USER": args.user,
        "LOGNAME": args.user,
        "SHELL": "/bin/" + args.shell,
        "PATH": os.pathsep.join(args.path_prepend + [HOST_PROGRAMS, "/usr/bin", "/bin"]),
        "PS1": "$ ",
        "LANG": "C",
    }
    for setting in args.env:
        name, _, value = setting.partition("=")
        env[name] = value
    return env


def login_front(args):
    write("\nUlvane test host (simulated shell account)\n\n")
    for _ in range(MAX_TRIES):
        write("login: ")
        user = read_line()
        if user is None:
            return 1
        password = read_secret("Password: ")
        if password is None:
            return 1
        if user.strip() == args.user and password == args.password:
            break
        write("Login incorrect\n\n")
    else:
        return 1
    os.makedirs(args.home, exist_ok=True)
    os.chdir(args.home)
    write("Last login: never\n")
    shell = "/bin/" + args.shell
    argv = [shell] + SHELL_OPTIONS.get(args.shell, []) + ["-i"]
    os.execve(shell, argv, shell_environment(args))
    return 1


def relay(connection, args):
    """Runs the login front on a new pseudo-terminal and copies bytes both ways."""
    pid, master = pty.fork()
    if pid == 0:
        connection.close()
        os._exit(login_front(args))
    selector = selectors.DefaultSelector()
    selector.register(connection, selectors.EVENT_READ)
    selector.register(master, selectors.EVENT_READ)
    try:
        while True:
            for key, _ in selector.select():
                if key.fileobj is connection:
                    data = connection.recv(65536)
                    if not data:
                        return
                    os.write(master, data)
                else:
                    try:
                        data = os.read(master, 65536)
                    except OSError:
                        data = b""
                    if not data:
                        return
                    connection.sendall(data)
    except (BrokenPipeError, ConnectionResetError):
        pass
    finally:
        connection.close()
        os.close(master)
        try:
            os.kill(pid, signal.SIGHUP)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)


def listen(args):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.listen))
    server.listen(4)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % server.getsockname()[1])
        os.replace(tmp, args.port_file)
    signal.signal(signal.SIGCHLD, lambda *_: reap())
    while True:
        try:
            connection, _ = server.accept()
        except InterruptedError:
            continue
        if os.fork() == 0:
            server.close()
            signal.signal(signal.SIGCHLD, signal.SIG_DFL)
            relay(connection, args)
            os._exit(0)
        connection.close()


def reap():
    try:
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass
    except ChildProcessError:
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--home", required=True, help="the account's home directory")
    parser.add_argument("--user", default="guest")
    parser.add_argument("--password", default="ulvane")
    parser.add_argument("--shell", default="bash", choices=["bash", "sh", "dash", "ksh", "tcsh", "zsh"])
    parser.add_argument("--path-prepend", action="append", default=[], metavar="DIR",
                        help="a directory put before the account's PATH (tests)")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an extra variable of the account's shell (tests)")
    parser.add_argument("--listen", type=int, help="serve TCP connections on this port (0: a free one)")
    parser.add_argument("--port-file")
    args = parser.parse_args()
    args.home = os.path.abspath(args.home)
    if args.listen is not None:
        listen(args)
        return 0
    return login_front(args)


if __name__ == "__main__":
    sys.exit(main())
