#!/usr/bin/env python3
"""The page's packed data (tools/pagedata.py): the game's own checker reads a packed folder
exactly as it reads the original (the same errors, word for word, and the same exit code),
well-formed JSON loses only its white space, and every other file stays byte for byte.

    tests/web/pagedata_test.py STOMP   (the desktop runner, build/bin/stomp)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKER = os.path.join(ROOT, "tools", "pagedata.py")
STOMP = None

# Scenes written into a copy of a fixture project: each is a fault the reader reports (or, for
# the last ones, well-formed text whose form must survive).
FAULTS = {
    "scenes/syntax.json": b'{\n  "name": "x",\n  "components": [\n    {"type": "Light" "intensity": 1}\n  ]\n}\n',
    "scenes/twice.json": b'{\n  "name": "a",\n  "name": "b"\n}\n',
    "scenes/nan.json": b'{\n  "name": "n",\n  "position": [NaN, 0, 0]\n}\n',
    "scenes/surrogate.json": b'{\n  "name": "\\ud800"\n}\n',
    "scenes/bom.json": b'\xef\xbb\xbf{\n  "name": "bom"\n}\n',
    "scenes/trailing.json": b'{"name": "t"}\n  x\n',
    "scenes/huge.json": b'{"name": "h", "position": [1e999, 0, 0]}\n',
    "scenes/spaces.json": b'{ "name" : "  two  spaces\\t\\"quoted\\"  " ,\n "position" : [ 1.50 , -0.0 , 2E3 ] }\n',
}
BINARY = b"glTF\x02\x00\x00\x00 \n\t{ \"not\": json } \x00\xff"


def run_check(data):
    r = subprocess.run([STOMP, "--check", "--data", data], capture_output=True, text=True, timeout=120,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null"))
    return r.returncode, r.stdout, r.stderr


def pack(src, dest, *extra):
    subprocess.run([sys.executable, PACKER, src, dest] + list(extra), check=True, capture_output=True, timeout=120)


class PackedDataTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="stomp-pagedata-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def assert_same_check(self, src):
        dest = os.path.join(self.tmp, "packed")
        pack(src, dest)
        before, after = run_check(src), run_check(dest)
        self.assertEqual(after, before)
        return dest, before

    def test_fixture_projects_read_the_same(self):
        for name in ("checkerrors", "project", "badproject"):
            with self.subTest(fixture=name):
                self.assert_same_check(os.path.join(ROOT, "tests", "fixtures", name))
                shutil.rmtree(os.path.join(self.tmp, "packed"))

    def test_faults_keep_their_messages(self):
        src = os.path.join(self.tmp, "src")
        shutil.copytree(os.path.join(ROOT, "tests", "fixtures", "project"), src)
        for rel, text in FAULTS.items():
            with open(os.path.join(src, rel), "wb") as f:
                f.write(text)
        os.makedirs(os.path.join(src, "models"))
        with open(os.path.join(src, "models", "box.glb"), "wb") as f:
            f.write(BINARY)
        # Each fault a scene of the project, so that the checker reads it.
        with open(os.path.join(src, "project.json")) as f:
            project = json.load(f)
        project["scenes"] += [{"name": os.path.basename(rel), "path": rel} for rel in FAULTS]
        with open(os.path.join(src, "project.json"), "w") as f:
            json.dump(project, f, indent=2)
        dest, (code, out, err) = self.assert_same_check(src)
        self.assertNotEqual(code, 0)  # the faults are there to be reported
        for rel in ("syntax.json", "twice.json", "nan.json", "surrogate.json", "trailing.json", "huge.json"):
            self.assertIn(rel, out + err)
        packed = lambda rel: open(os.path.join(dest, rel), "rb").read()  # noqa: E731
        # A file the reader refuses as JSON is copied as it is; a well-formed one loses only
        # the white space between tokens.
        for rel in ("scenes/syntax.json", "scenes/twice.json", "scenes/nan.json",
                    "scenes/surrogate.json", "scenes/bom.json", "scenes/trailing.json"):
            self.assertEqual(packed(rel), FAULTS[rel], rel)
        self.assertEqual(packed("scenes/spaces.json"),
                         b'{"name":"  two  spaces\\t\\"quoted\\"  ","position":[1.50,-0.0,2E3]}')
        self.assertEqual(packed("scenes/huge.json"), b'{"name":"h","position":[1e999,0,0]}')
        self.assertEqual(packed("models/box.glb"), BINARY)

    def test_the_game_data_packs_smaller_and_checks_clean(self):
        dest, (code, out, err) = self.assert_same_check(os.path.join(ROOT, "data"))
        self.assertEqual(code, 0, out + err)
        size = lambda d: sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(d) for f in fs)  # noqa
        self.assertLess(size(dest), size(os.path.join(ROOT, "data")) * 0.7)
        with open(os.path.join(dest, "project.json")) as f, open(os.path.join(ROOT, "data", "project.json")) as g:
            self.assertEqual(json.load(f), json.load(g))

    def test_a_few_scenes(self):
        dest = os.path.join(self.tmp, "few")
        pack(os.path.join(ROOT, "data"), dest, "--scenes", "title.json,level1.json")
        self.assertEqual(sorted(os.listdir(os.path.join(dest, "scenes"))), ["level1.json", "title.json"])
        with open(os.path.join(dest, "project.json")) as f:
            self.assertEqual([s["name"] for s in json.load(f)["scenes"]], ["Title", "Level 1"])
        code, out, err = run_check(dest)
        self.assertEqual(code, 0, out + err)

    def test_the_page_font_has_every_character_of_the_texts(self):
        # The page's font is cut down to a few ranges: each character a text of the game's
        # data shows (the languages, the interface) must still be in it.
        from fontTools.ttLib import TTFont
        dest = os.path.join(self.tmp, "font")
        pack(os.path.join(ROOT, "data"), dest, "--font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
        cmap = TTFont(os.path.join(dest, "fonts", "DejaVuSans.ttf")).getBestCmap()
        used = set()
        for root, _, files in os.walk(os.path.join(ROOT, "data")):
            for name in files:
                if name.endswith(".json"):
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        used |= set(f.read())
        missing = sorted(c for c in used if ord(c) >= 0x20 and ord(c) not in cmap)
        self.assertEqual(missing, [])
        for c in "Aa0 \u00e4\u00df\u0142\u20ac\u2026\u2605\u2713":  # a few of each range kept
            self.assertIn(ord(c), cmap, c)

    def test_files_gone_from_the_source_go(self):
        src = os.path.join(self.tmp, "src")
        shutil.copytree(os.path.join(ROOT, "tests", "fixtures", "project"), src)
        dest = os.path.join(self.tmp, "packed")
        pack(src, dest)
        os.remove(os.path.join(src, "templates", "bad.json"))
        pack(src, dest)
        self.assertFalse(os.path.exists(os.path.join(dest, "templates", "bad.json")))


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.exists(sys.argv[1]):
        sys.exit("usage: pagedata_test.py STOMP (the desktop runner)")
    STOMP = os.path.abspath(sys.argv.pop(1))
    unittest.main()
