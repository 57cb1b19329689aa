#!/usr/bin/env python3
"""Renders the page's icons with the game itself: the giant on level 1's street, close up.

    tools/webicons.py [--stomp build/bin/stomp] [--out app/web/icons]

A scene of its own is made from level 1 in a copy of the data folder (the street, the
giant and the light; no interface, no cameras that move, the main camera
near the giant, in front of him),
facing the giant as he walks towards it, and the headless runner draws it at each icon's size and writes the screenshot: icon-192.png
and icon-512.png (the giant fills the square), icon-maskable-512.png (drawn from further away,
so that the giant stays inside the circle a launcher may cut out). Each is written again as
small as PNG allows (the same pixels).
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEEP = {"Sun", "Main Camera", "Giant", "Ground", "Markings", "Buildings", "Furniture"}
# name, size, camera position, rotation (degrees), field of view
ICONS = [
    ("icon-192.png", 192, [5, 11, 13], [28, 200, 0], 50),
    ("icon-512.png", 512, [5, 11, 13], [28, 200, 0], 50),
    ("icon-maskable-512.png", 512, [6.5, 14, 17], [28, 200, 0], 50),
]


def icon_scene(level, position, rotation, fov):
    scene = {"name": "Icon", "objects": []}
    for o in level["objects"]:
        if o.get("name") not in KEEP:
            continue
        if o["name"] == "Main Camera":
            o = dict(o, position=position, rotation=rotation)
            o["components"] = [dict(c, fieldOfView=fov) for c in o["components"] if c.get("type") == "Camera"]
        scene["objects"].append(o)
    return scene


def decode_png(data):
    """Width, height, channels and rows of an 8-bit, non-interlaced PNG (what the game writes)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 6), "unexpected PNG format"
            ch = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * ch, [], bytearray(w * ch)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b, c = prev[i], prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def encode_png(w, h, ch, rows):
    """The same pixels written small: no alpha when every pixel is opaque, each row with the
    filter that leaves the least to compress, the strongest compression."""
    if ch == 4 and all(row[i] == 255 for row in rows for i in range(3, len(row), 4)):
        rows = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
        ch = 3
    out, prev = bytearray(), bytes(w * ch)
    for row in rows:
        best = None
        for f in range(5):
            line = bytearray(len(row))
            for i in range(len(row)):
                a = row[i - ch] if i >= ch else 0
                b, c = prev[i], prev[i - ch] if i >= ch else 0
                if f == 0:
                    pred = 0
                elif f == 1:
                    pred = a
                elif f == 2:
                    pred = b
                elif f == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (row[i] - pred) & 255
            cost = sum(v if v < 128 else 256 - v for v in line)
            if best is None or cost < best[0]:
                best = (cost, f, line)
        out.append(best[1])
        out += best[2]
        prev = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 2 if ch == 3 else 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(out), 9)) + \
        chunk(b"IEND", b"")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--stomp", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--out", default=os.path.join(ROOT, "app", "web", "icons"))
    args = ap.parse_args()
    if not os.path.exists(args.stomp):
        sys.exit("webicons: %s is missing: build the game first" % args.stomp)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="stomp-icons-") as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data)
        with open(os.path.join(data, "scenes", "level1.json")) as f:
            level = json.load(f)
        project_path = os.path.join(data, "project.json")
        with open(project_path) as f:
            project = json.load(f)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
        for name, size, position, rotation, fov in ICONS:
            with open(os.path.join(data, "scenes", "icon.json"), "w") as f:
                json.dump(icon_scene(level, position, rotation, fov), f)
            project["scenes"] = [{"name": "Icon", "path": "scenes/icon.json"}] + \
                [s for s in project["scenes"] if s["name"] != "Icon"]
            with open(project_path, "w") as f:
                json.dump(project, f)
            out = os.path.join(args.out, name)
            subprocess.run([args.stomp, "--headless", "--data", data, "--scene", "Icon", "--frames", "20",
                            "--size", "%dx%d" % (size, size), "--screenshot", out], check=True, env=env,
                           stdout=subprocess.DEVNULL)
            with open(out, "rb") as f:
                drawn = f.read()
            small = encode_png(*decode_png(drawn))
            with open(out, "wb") as f:
                f.write(small)
            print("webicons: %s (%d bytes; %d as the game wrote it)" % (out, len(small), len(drawn)))


if __name__ == "__main__":
    main()
