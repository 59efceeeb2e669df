#!/usr/bin/env python3
"""Serves build-web/ on 127.0.0.1 (`make web-serve`), gzip-compressed when the browser accepts it,
as a web host would (from the .gz copies `make web` writes, so a first visit waits for no
compression). Prints the page's address on its first line.

  serve.py [--dir build-web] [--port 8018]     (--port 0 picks a free port)
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".json": "application/json", ".html": "text/html; charset=utf-8", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}  # (path, mtime) -> gzip bytes

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", ""):
            # The build's own compressed copy (make web writes it once), else compressed here once.
            packed = path + ".gz"
            if os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                with open(packed, "rb") as f:
                    body = f.read()
            else:
                key = (path, os.path.getmtime(path))
                if key not in self.compressed:
                    self.compressed[key] = gzip.compress(body, 9)
                body = self.compressed[key]
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        if os.environ.get("BRIXEL_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "..", "build-web"))
    p.add_argument("--port", type=int, default=8018)
    args = p.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit("web-serve: %s has no index.html; run `make web` first" % args.dir)
    handler = functools.partial(Handler, directory=os.path.abspath(args.dir))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
