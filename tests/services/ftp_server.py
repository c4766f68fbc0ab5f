#!/usr/bin/python3
"""A file server on loopback for the cross-promotion tests (pyftpdlib).

Usage: ftp_server.py ROOT USER LOG; the password comes from the environment (FTP_TEST_PASSWORD),
never from the command line. Serves ROOT read-only to that one account, appends every command it
is sent (but PASS) to LOG as JSON lines, and prints its port once it listens. Pictures (".png")
whose path holds "liar" are announced 10 bytes larger by SIZE than they are; a RETR of a picture
whose path holds "stall" sends nothing for a minute. Ends on SIGTERM.
"""
import json
import logging
import os
import signal
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


def main():
    root, user, log = sys.argv[1], sys.argv[2], sys.argv[3]
    password = os.environ["FTP_TEST_PASSWORD"]

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            with open(log, "a") as out:
                out.write(json.dumps({"cmd": cmd, "arg": "***" if cmd == "PASS" else arg}) + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_SIZE(self, path):
            if "liar" in path and path.endswith(".png") and os.path.isfile(path):
                self.respond("213 %d" % (os.path.getsize(path) + 10))
                return
            return super().ftp_SIZE(path)

        def ftp_RETR(self, file):
            if "stall" in file and file.endswith(".png"):
                time.sleep(60)
            return super().ftp_RETR(file)

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
