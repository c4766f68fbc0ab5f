#!/usr/bin/env python3
"""A remote configuration server for tests, on 127.0.0.1 with a free port (printed first).

/good     {"appConfig": {"AD_Source": 2}}
/zero     {"appConfig": {"AD_Source": 0}}
/nokey    {"appConfig": {}}
/bad      a body that is not JSON
/nothing  JSON without "appConfig"
/slow     waits 3 s, then answers like /good
/missing  404
/huge     a body larger than the client takes
/deep     an answer nested 32,000 deep (small, but deeper than any configuration)
/wrongtype  {"appConfig": {"AD_Source": "many"}}
"""
import http.server
import os
import sys
import threading
import time

BODIES = {
    "/good": b'{"appConfig": {"AD_Source": 2}}',
    "/zero": b'{"appConfig": {"AD_Source": 0}}',
    "/nokey": b'{"appConfig": {}}',
    "/bad": b'{"appConfig": {"AD_Source": 2',
    "/nothing": b'{"AD_Source": 2}',
    "/deep": b'{"appConfig": {"AD_Source": ' + b"[" * 32000 + b"]" * 32000 + b"}}",
    "/wrongtype": b'{"appConfig": {"AD_Source": "many"}}',
}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/slow":
            time.sleep(3)
            body = BODIES["/good"]
        elif self.path == "/huge":
            body = b'{"appConfig": {"pad": "' + b"x" * (200 * 1024) + b'"}}'
        elif self.path in BODIES:
            body = BODIES[self.path]
        else:
            self.send_error(404)
            return
        try:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    parent = os.getppid()

    def watch():  # ends with the test that started it
        while os.getppid() == parent:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
