#!/usr/bin/env python3
"""The page's packed data (tools/pagedata.py): the game's own checker reads a packed folder
exactly as it reads the original (the same errors, word for word, and the same exit code),
well-formed JSON loses only its white space, and every other file stays byte for byte.

    tests/web/pagedata_test.py STOMP   (the desktop runner, build/bin/stomp)
"""
import json
import os
import shutil
import struct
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


def glb_parts(data):
    """The JSON document and the BIN chunk of a glTF binary."""
    size = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + size]), data[28 + size:]


def accessor_bytes(doc, blob, i):
    acc = doc["accessors"][i]
    view = doc["bufferViews"][acc["bufferView"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    return {k: v for k, v in acc.items() if k not in ("bufferView", "byteOffset")}, \
        view.get("byteStride"), blob[start:view.get("byteOffset", 0) + view["byteLength"]]


def drawn(data):
    """What the game reads of a model: nodes, skins, materials, and each mesh's attributes."""
    doc, blob = glb_parts(data)
    meshes = [[{"attributes": {k: accessor_bytes(doc, blob, a) for k, a in prim["attributes"].items()},
                "indices": accessor_bytes(doc, blob, prim["indices"]), "material": prim.get("material")}
               for prim in mesh["primitives"]] for mesh in doc.get("meshes", [])]
    skins = [(skin["joints"], accessor_bytes(doc, blob, skin["inverseBindMatrices"])) for skin in doc.get("skins", [])]
    return doc["nodes"], doc.get("scenes"), doc.get("materials"), meshes, skins


def unpacked(data):
    """A packed model file (STOMP_packed_views) as the plain file it came from: the buffer laid
    out again from the views' codes, decoded the way the game's reader does."""
    doc, blob = glb_parts(data)
    if "STOMP_packed_views" not in doc.get("extensionsRequired", []):
        return data
    plain = bytearray(doc["buffers"][0]["extensions"]["STOMP_packed_views"]["byteLength"])
    for view in doc["bufferViews"]:
        ext = view.pop("extensions")["STOMP_packed_views"]
        code = blob[ext["byteOffset"]:ext["byteOffset"] + ext["byteLength"]]
        raw = {None: lambda: code, "triangles": lambda: unpack_triangles(code, ext["width"], view["byteLength"]),
               "lanes": lambda: unpack_lanes(code, ext["byteStride"], ext["width"]),
               "repeats": lambda: unpack_repeats(code, ext["byteStride"], view["byteLength"])}[ext.get("filter")]()
        plain[view.get("byteOffset", 0):view.get("byteOffset", 0) + view["byteLength"]] = raw
    doc["buffers"][0] = {"byteLength": len(plain)}
    for key in ("extensionsUsed", "extensionsRequired"):
        doc[key].remove("STOMP_packed_views")
    js = json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode()
    js += b" " * (-len(js) % 4)
    return (struct.pack("<III", 0x46546C67, 2, 28 + len(js) + len(plain)) + struct.pack("<II", len(js), 0x4E4F534A) +
            js + struct.pack("<II", len(plain), 0x004E4942) + bytes(plain))


def unzigzag(z):
    return (z >> 1) ^ -(z & 1)


def unpack_triangles(code, width, length):
    triangles, mask = length // width // 3, (1 << (8 * width)) - 1
    n_vertices = sum(1 if c else 3 for c in code[:triangles])
    vertices = code[triangles:triangles + n_vertices]
    written = code[triangles + n_vertices:]
    count = len(written) // width
    values = iter([sum(written[b * count + i] << (8 * b) for b in range(width)) for i in range(count)])
    edges, recent, fresh, out, codes = [], [], 0, [], iter(vertices)

    def vertex():
        nonlocal fresh
        c = next(codes)
        v = fresh if c == 0 else recent[c - 1] if c < 255 else (fresh + unzigzag(next(values))) & mask
        fresh = max(fresh, v + 1)
        recent.insert(0, v)
        del recent[32:]
        return v

    for t in range(triangles):
        c = code[t]
        if c == 0:
            tri = [vertex(), vertex(), vertex()]
        else:
            a, b = edges[(c - 1) // 3]
            turn = (c - 1) % 3
            tri = [0, 0, 0]
            tri[turn], tri[(turn + 1) % 3], tri[(turn + 2) % 3] = b, a, vertex()
        for k in range(3):
            edges.insert(0, (tri[k], tri[(k + 1) % 3]))
        del edges[32:]
        out += tri
    return struct.pack("<%d%s" % (len(out), "H" if width == 2 else "I"), *out)


def unpack_repeats(code, stride, length):
    n = length // stride
    written, out = code[n:], []
    for c in code[:n]:
        if c:
            out.append(out[-c])
        else:
            out.append(written[:stride])
            written = written[stride:]
    return b"".join(out)


def unpack_lanes(code, stride, width):
    n, mask, out = len(code) // stride, (1 << (8 * width)) - 1, bytearray(len(code))
    for lane in range(stride // width):
        previous = 0
        for i in range(n):
            z = sum(code[lane * width * n + b * n + i] << (8 * b) for b in range(width))
            previous = (previous + unzigzag(z)) & mask
            out[i * stride + lane * width:i * stride + lane * width + width] = previous.to_bytes(width, "little")
    return bytes(out)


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

    def test_models_lose_only_their_animations(self):
        dest = os.path.join(self.tmp, "packed")
        pack(os.path.join(ROOT, "data"), dest)
        stripped = 0
        for name in sorted(os.listdir(os.path.join(ROOT, "data", "models"))):
            with self.subTest(model=name):
                with open(os.path.join(ROOT, "data", "models", name), "rb") as f:
                    before = f.read()
                with open(os.path.join(dest, "models", name), "rb") as f:
                    after = f.read()
                self.assertNotIn("animations", glb_parts(after)[0])
                self.assertEqual(drawn(unpacked(after)), drawn(before))
                if "animations" in glb_parts(before)[0]:
                    self.assertLess(len(after), len(before))
                    stripped += 1
                else:
                    self.assertEqual(unpacked(after), before)
        self.assertGreater(stripped, 0)  # the people, the giant and the cars have some

    def test_models_with_faulty_animations_stay_as_they_are(self):
        with open(os.path.join(ROOT, "data", "models", "car_taxi.glb"), "rb") as f:
            doc, blob = glb_parts(f.read())

        def glb(doc):
            js = json.dumps(doc).encode()
            js += b" " * (-len(js) % 4)
            return (struct.pack("<III", 0x46546C67, 2, 28 + len(js) + len(blob)) + struct.pack("<II", len(js), 0x4E4F534A)
                    + js + struct.pack("<II", len(blob), 0x004E4942) + blob)

        faults = {
            "sampler past the end": lambda d: d["animations"][0]["channels"][0].update(sampler=99),
            "accessor past the end": lambda d: d["animations"][0]["samplers"][0].update(input=999),
            "node past the end": lambda d: d["animations"][0]["channels"][0]["target"].update(node=999),
            "view past the buffer": lambda d: d["bufferViews"][-1].update(byteLength=len(blob) * 2),
            "samplers not a list": lambda d: d["animations"][0].update(samplers={}),
        }
        src = os.path.join(self.tmp, "src")
        shutil.copytree(os.path.join(ROOT, "tests", "fixtures", "project"), src)
        os.makedirs(os.path.join(src, "models"))
        files = {}
        for i, (what, fault) in enumerate(faults.items()):
            bad = json.loads(json.dumps(doc))
            fault(bad)
            files["models/bad%d.glb" % i] = glb(bad)
        for rel, data in files.items():
            with open(os.path.join(src, rel), "wb") as f:
                f.write(data)
        dest = os.path.join(self.tmp, "packed")
        pack(src, dest)
        for rel, data in files.items():
            with open(os.path.join(dest, rel), "rb") as f:
                self.assertEqual(f.read(), data, rel)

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
