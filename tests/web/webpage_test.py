#!/usr/bin/env python3
"""The page's compressed twins (tools/webpage.py): each file the server may send compressed
gets a .gz and a .br beside it that unpack to its bytes exactly; a file that does not compress
(an image) gets none; a changed file gets new twins.

    tests/web/webpage_test.py
"""
import gzip
import os
import shutil
import sys
import tempfile
import unittest

import brotli  # python3-brotli

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import webpage  # noqa: E402


class TwinsTest(unittest.TestCase):
    def setUp(self):
        self.page = tempfile.mkdtemp(prefix="stomp-webpage-")

    def tearDown(self):
        shutil.rmtree(self.page, ignore_errors=True)

    def write(self, name, data):
        with open(os.path.join(self.page, name), "wb") as f:
            f.write(data)

    def twin(self, name):
        with open(os.path.join(self.page, name), "rb") as f:
            return f.read()

    def test_twins_unpack_to_the_file(self):
        files = {
            # name, bytes
            "stomp.wasm": bytes(range(256)) * 300 + b"\x00" * 5000,
            "stomp.js": b"var Module = {};\n" * 400,
            "index.html": "<!doctype html><title>Stomp \u00e4</title>\n".encode(),
            "empty.json": b"",
        }
        for name, data in files.items():
            self.write(name, data)
        self.write("icon.png", b"\x89PNG not compressed again")
        webpage.compress_twins(self.page, sorted(files) + ["icon.png"])
        for name, data in files.items():
            with self.subTest(name=name):
                self.assertEqual(gzip.decompress(self.twin(name + ".gz")), data)
                self.assertEqual(brotli.decompress(self.twin(name + ".br")), data)
        self.assertFalse(os.path.exists(os.path.join(self.page, "icon.png.gz")))
        self.assertFalse(os.path.exists(os.path.join(self.page, "icon.png.br")))
        self.assertLess(len(self.twin("stomp.js.gz")), len(gzip.compress(files["stomp.js"], 9)) + 1)

    def test_a_changed_file_gets_new_twins(self):
        self.write("stomp.js", b"first();\n" * 100)
        webpage.compress_twins(self.page, ["stomp.js"])
        self.write("stomp.js", b"second();\n" * 100)
        earlier = os.path.getmtime(os.path.join(self.page, "stomp.js")) - 10
        for twin in ("stomp.js.gz", "stomp.js.br"):  # made before the file changed
            os.utime(os.path.join(self.page, twin), (earlier, earlier))
        webpage.compress_twins(self.page, ["stomp.js"])
        self.assertEqual(gzip.decompress(self.twin("stomp.js.gz")), b"second();\n" * 100)
        self.assertEqual(brotli.decompress(self.twin("stomp.js.br")), b"second();\n" * 100)
        for twin in ("stomp.js.gz", "stomp.js.br"):  # never older than the file (or the server skips it)
            self.assertGreaterEqual(os.path.getmtime(os.path.join(self.page, twin)),
                                    os.path.getmtime(os.path.join(self.page, "stomp.js")))

if __name__ == "__main__":
    unittest.main()
