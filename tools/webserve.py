#!/usr/bin/env python3
"""Serves the game's page folder over HTTP, for a phone on the same network or the browser test.

    tools/webserve.py FOLDER [--host 127.0.0.1] [--port 8080] [--quiet]

Only the files under FOLDER are served: a path that leads outside it (through "..", its
encoded forms, or a link) is refused, and folders are never listed (a folder's index.html is
served in its place). A file with a compressed twin beside it (stomp.wasm.br, stomp.wasm.gz)
is sent compressed when the browser accepts it, with its own type (application/wasm lets
the browser compile the module while it downloads). Every answer says `Cache-Control:
no-cache` with an ETag: the browser keeps its copies and asks the server, which answers 304
until a new build replaces the file; the page's service worker keeps it for offline play.

It listens on 127.0.0.1 unless told otherwise (--host 0.0.0.0 for a phone on the network);
--port 0 takes a free port. Each request is handled in a thread of its own, and the listening
socket keeps a long queue, so that a burst of requests waits instead of being refused.
"""
import argparse
import email.utils
import http.server
import os
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".glb": "model/gltf-binary",
    ".gz": "application/gzip",
    ".br": "application/octet-stream",
}
# Encodings the server can send, in the order it prefers them, with their twins' suffix.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 excludes one)."""
    out = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name)
    return out


def resolve(root, url_path):
    """The real path of the file `url_path` names under `root`, or None when it leads outside
    the folder, names no regular file, or cannot be decoded. `root` is a real path."""
    path = urllib.parse.urlsplit(url_path).path
    try:
        path = urllib.parse.unquote(path, errors="strict")
    except UnicodeDecodeError:
        return None
    if "\0" in path or "\\" in path:
        return None
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if any(p == ".." for p in parts):
        return None
    real = os.path.realpath(os.path.join(root, *parts))
    if os.path.isdir(real):  # a folder: its index.html, never a listing
        real = os.path.realpath(os.path.join(real, "index.html"))
    if real != root and not real.startswith(root + os.sep):
        return None  # a link out of the folder
    if not os.path.isfile(real):
        return None
    return real


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "stomp-webserve"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def refuse(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.send_header("X-Content-Type-Options", "nosniff")
        if code == 405:
            self.send_header("Allow", "GET, HEAD")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer(self, send_body):
        real = resolve(self.server.root, self.path)
        if real is None:
            return self.refuse(404, "not found")
        ctype = TYPES.get(os.path.splitext(real)[1].lower(), "application/octet-stream")
        sent, coding = real, None
        accepts = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            twin = real + suffix
            # A twin counts only when it is a file of the folder itself, no older than the original.
            if name in accepts and os.path.isfile(twin) and os.path.realpath(twin) == twin and \
                    os.path.getmtime(twin) >= os.path.getmtime(real):
                sent, coding = twin, name
                break
        try:
            f = open(sent, "rb")
        except OSError:
            return self.refuse(404, "not found")
        with f:
            st = os.fstat(f.fileno())
            etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + coding if coding else "")
            if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.common_headers(etag, coding)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.common_headers(etag, coding)
            self.end_headers()
            if send_body:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def common_headers(self, etag, coding):
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def do_POST(self):
        self.refuse(405, "method not allowed")

    do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_POST


class PageServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    request_queue_size = 1024  # the listen backlog: a burst waits rather than being refused
    allow_reuse_address = True

    def __init__(self, root, host, port, quiet=False):
        self.root = os.path.realpath(root)
        self.quiet = quiet
        super().__init__((host, port), PageHandler)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("folder", help="the page's folder (build-web/page)")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 takes a free one)")
    ap.add_argument("--quiet", action="store_true", help="no line per request")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit("webserve: %s holds no index.html (scripts/web.sh build makes the page)" % args.folder)
    try:
        httpd = PageServer(args.folder, args.host, args.port, args.quiet)
    except OSError as e:
        sys.exit("webserve: cannot listen on %s:%d: %s" % (args.host, args.port, e.strerror or e))
    print("webserve: serving %s on http://%s:%d/ (Ctrl-C stops)" %
          (httpd.root, args.host, httpd.server_address[1]), flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()


if __name__ == "__main__":
    main()
