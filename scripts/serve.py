#!/usr/bin/env python3
"""Serves the site folder that scripts/web.sh builds, on 127.0.0.1 only.

    scripts/serve.py DIR [PORT]     (default 8000; 0 takes a free port)

A file that has a compressed copy beside it (NAME.br, NAME.gz) is sent as
that copy when the browser accepts its encoding, with Content-Encoding and
Vary: Accept-Encoding; every answer asks the browser to check again before
it uses what it keeps (Cache-Control: no-cache), so a new build is seen at
once. Prints the address it listens on, then serves until Ctrl+C.
"""
import functools
import http.server
import os
import sys

# Best first: the browser's Accept-Encoding decides which are allowed.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def accepted(self):
        header = self.headers.get("Accept-Encoding", "")
        names = set()
        for part in header.split(","):
            name, _, params = part.strip().partition(";")
            if params.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                continue
            names.add(name.strip().lower())
        return names

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".gz", ".br")):
            return super().send_head()
        accepted = self.accepted()
        chosen, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                chosen, encoding = path + suffix, name
                break
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        has_copies = any(os.path.isfile(path + suffix) for _, suffix in ENCODINGS)
        if has_copies:
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: scripts/serve.py DIR [PORT]")
    directory = sys.argv[1]
    if not os.path.isdir(directory):
        sys.exit(f"serve.py: {directory} is no folder")
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    except ValueError:
        sys.exit(f"serve.py: {sys.argv[2]} is no port number")
    if not 0 <= port <= 65535:
        sys.exit(f"serve.py: {port} is no port number")
    handler = functools.partial(Handler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
