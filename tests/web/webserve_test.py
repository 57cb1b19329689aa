#!/usr/bin/env python3
"""The page server (tools/webserve.py), run as a program and asked over real sockets: only the
page folder's own files, never a listing, compressed twins with the right headers, 304 for a
copy the browser has, and a burst of requests all answered."""
import concurrent.futures
import gzip
import http.client
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tools", "webserve.py")


def make_fixture(base):
    """base/page (the served folder) and base/secret.txt beside it, which must never be served."""
    page = os.path.join(base, "page")
    os.makedirs(os.path.join(page, "icons"))
    os.makedirs(os.path.join(page, "empty"))
    files = {
        "index.html": b"<!doctype html><title>page</title>",
        "stomp.wasm": b"\0asm\1\0\0\0" + b"x" * 1000,
        "stomp.js": b"var a = 1;\n" * 50,
        "icons/icon-192.png": b"\x89PNG fake",
        "icons/index.html": b"icons index",
    }
    for rel, data in files.items():
        with open(os.path.join(page, rel), "wb") as f:
            f.write(data)
    with open(os.path.join(page, "stomp.wasm.gz"), "wb") as f:
        f.write(gzip.compress(files["stomp.wasm"]))
    with open(os.path.join(page, "stomp.wasm.br"), "wb") as f:
        f.write(b"brotli bytes")
    with open(os.path.join(base, "secret.txt"), "w") as f:
        f.write("machine paths")
    os.makedirs(os.path.join(base, "outside"))
    with open(os.path.join(base, "outside", "index.html"), "w") as f:
        f.write("outside index")
    os.symlink(os.path.join(base, "secret.txt"), os.path.join(page, "leak.txt"))
    os.symlink(os.path.join(base, "outside"), os.path.join(page, "leakdir"))
    os.symlink(os.path.join(base, "secret.txt"), os.path.join(page, "empty", "index.html"))
    os.symlink("stomp.js", os.path.join(page, "alias.js"))  # a link inside the folder is fine
    # A compressed twin that is a link out of the folder is not used.
    os.symlink(os.path.join(base, "secret.txt"), os.path.join(page, "stomp.js.gz"))
    return page, files


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="stomp-webserve-")
        cls.page, cls.files = make_fixture(cls.tmp)
        cls.proc = subprocess.Popen([sys.executable, SERVER, cls.page, "--port", "0", "--quiet"],
                                    stdout=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        m = re.search(r"http://([\d.]+):(\d+)/", line)
        assert m, "the server printed %r" % line
        cls.host, cls.port = m.group(1), int(m.group(2))

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.proc.stdout.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def get(self, path, method="GET", headers=None):
        conn = http.client.HTTPConnection(self.host, self.port, timeout=30)
        try:
            conn.putrequest(method, path, skip_accept_encoding=True)
            for k, v in (headers or {}).items():
                conn.putheader(k, v)
            conn.endheaders()
            r = conn.getresponse()
            return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
        finally:
            conn.close()

    def test_listens_on_the_loopback_address_unless_told(self):
        self.assertEqual(self.host, "127.0.0.1")

    def test_only_the_page_folder_is_served(self):
        cases = [
            # path, status, body (None: any)
            ("/", 200, self.files["index.html"]),
            ("/index.html", 200, self.files["index.html"]),
            ("/stomp.js", 200, self.files["stomp.js"]),
            ("/alias.js", 200, self.files["stomp.js"]),
            ("/icons/", 200, b"icons index"),
            ("/icons", 200, b"icons index"),
            ("/stomp.js?v=3#x", 200, self.files["stomp.js"]),
            ("/../secret.txt", 404, None),
            ("/icons/../../secret.txt", 404, None),
            ("/%2e%2e/secret.txt", 404, None),
            ("/%2E%2E/secret.txt", 404, None),
            ("/icons/%2e%2e%2f%2e%2e%2fsecret.txt", 404, None),
            ("/..%2fsecret.txt", 404, None),
            ("/%252e%252e/secret.txt", 404, None),
            ("/..\\secret.txt", 404, None),
            ("/%5c..%5csecret.txt", 404, None),
            ("/leak.txt", 404, None),
            ("/leakdir/", 404, None),
            ("/leakdir/index.html", 404, None),
            ("/empty/", 404, None),
            ("/nothing.html", 404, None),
            ("/stomp.js%00.png", 404, None),
            ("/%ff%fe", 404, None),
            ("//etc/passwd", 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                got, _, data = self.get(path)
                self.assertEqual(got, status)
                if body is not None:
                    self.assertEqual(data, body)
                self.assertNotIn(b"machine paths", data)
                self.assertNotIn(b"outside index", data)
                self.assertNotIn(b"Directory listing", data)

    def test_compressed_twins_and_types(self):
        cases = [
            # path, Accept-Encoding, Content-Encoding, Content-Type, body
            ("/stomp.wasm", "gzip, deflate, br", "br", "application/wasm", b"brotli bytes"),
            ("/stomp.wasm", "gzip", "gzip", "application/wasm", None),
            ("/stomp.wasm", "br;q=0, gzip;q=0.8", "gzip", "application/wasm", None),
            ("/stomp.wasm", "", None, "application/wasm", self.files["stomp.wasm"]),
            ("/stomp.wasm", "identity", None, "application/wasm", self.files["stomp.wasm"]),
            ("/stomp.js", "gzip", None, "text/javascript; charset=utf-8", self.files["stomp.js"]),
            ("/index.html", "br", None, "text/html; charset=utf-8", self.files["index.html"]),
            ("/icons/icon-192.png", "", None, "image/png", None),
        ]
        for path, accept, coding, ctype, body in cases:
            with self.subTest(path=path, accept=accept):
                status, headers, data = self.get(path, headers={"Accept-Encoding": accept} if accept else None)
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-encoding"), coding)
                self.assertEqual(headers["content-type"], ctype)
                self.assertEqual(int(headers["content-length"]), len(data))
                self.assertEqual(headers["cache-control"], "no-cache")
                self.assertIn("Accept-Encoding", headers["vary"])
                if coding == "gzip":
                    self.assertEqual(gzip.decompress(data), self.files["stomp.wasm"])
                elif body is not None:
                    self.assertEqual(data, body)

    def test_a_kept_copy_is_revalidated(self):
        _, headers, _ = self.get("/stomp.js")
        status, again, data = self.get("/stomp.js", headers={"If-None-Match": headers["etag"]})
        self.assertEqual((status, data), (304, b""))
        self.assertEqual(again["etag"], headers["etag"])
        # The compressed and the plain answer are different copies.
        _, gz, _ = self.get("/stomp.wasm", headers={"Accept-Encoding": "gzip"})
        _, plain, _ = self.get("/stomp.wasm")
        self.assertNotEqual(gz["etag"], plain["etag"])
        status, _, _ = self.get("/stomp.wasm", headers={"If-None-Match": gz["etag"]})
        self.assertEqual(status, 200)  # asked without gzip: the plain copy, not a 304

    def test_methods(self):
        status, headers, data = self.get("/stomp.js", method="HEAD")
        self.assertEqual((status, data), (200, b""))
        self.assertEqual(int(headers["content-length"]), len(self.files["stomp.js"]))
        for method in ("POST", "PUT", "DELETE"):
            with self.subTest(method=method):
                self.assertEqual(self.get("/index.html", method=method)[0], 405)

    def test_a_burst_of_requests_is_answered(self):
        # 2 000 requests, 200 at a time, each on a connection of its own.
        def one(i):
            return self.get("/stomp.wasm" if i % 2 else "/index.html")[0]
        with concurrent.futures.ThreadPoolExecutor(max_workers=200) as pool:
            statuses = list(pool.map(one, range(2000)))
        self.assertEqual([s for s in statuses if s != 200], [])


class CommandLineTest(unittest.TestCase):
    def test_a_folder_without_a_page_is_refused(self):
        with tempfile.TemporaryDirectory() as empty:
            r = subprocess.run([sys.executable, SERVER, empty, "--port", "0"], capture_output=True, text=True,
                               timeout=30)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("holds no index.html", r.stderr)


if __name__ == "__main__":
    unittest.main()
