#!/usr/bin/python3
"""The test FTP site: serves tests/e2e/site read-only to anonymous users on
127.0.0.1, for the fetching programs that expand patterns in ftp:// addresses.

  ftp_site.py [--port N] [--port-file FILE] [--request-log FILE]

Port 0 (the default) takes a free port; the port chosen is written to
--port-file. --request-log gets one line for each command that names a file
or a directory ("RETR page2.htm", "LIST -a"): the command, a space and its
argument as the client sent it.

Debian's python3-pyftpdlib installs for the system's python3, hence the fixed
interpreter above."""

import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

SITE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")


NAMING_COMMANDS = {"RETR", "SIZE", "MDTM", "CWD", "LIST", "NLST", "MLSD", "MLST", "STAT"}


class LoggingHandler(FTPHandler):
    request_log = None

    def pre_process_command(self, line, cmd, arg):
        # Logged before the path is checked, so a name that is not there counts too.
        if self.request_log and cmd in NAMING_COMMANDS:
            with open(self.request_log, "a", encoding="latin-1") as log:
                log.write("%s %s\n" % (cmd, arg or ""))
        super().pre_process_command(line, cmd, arg)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--request-log")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(SITE_DIR)
    LoggingHandler.authorizer = authorizer
    LoggingHandler.request_log = args.request_log
    server = FTPServer(("127.0.0.1", args.port), LoggingHandler)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % server.socket.getsockname()[1])
        os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
