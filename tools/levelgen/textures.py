"""The game's own small textures, drawn by code and written as PNG (no image library)."""
import math
import struct
import zlib

import common


def write_png(rel, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, h - 1 - y)))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"tEXt", b"generated\0" + common.MARK.encode())
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(common.out_path(rel), "wb") as f:
        f.write(png)


def smooth(d, edge=1.5):
    return max(0.0, min(1.0, 0.5 - d / edge))


def bubble(rel, fill, face):
    """A round speech bubble with a small tail; `face(x, y)` returns ink coverage 0..1."""
    n = 128
    def px(x, y):
        cx, cy, r = 64, 70, 54
        d = math.hypot(x - cx, y - cy) - r
        # tail towards the bottom-left
        tail = max(abs(x - 44) - (y - 6) * 0.45, 6 - y, y - 26)
        inside = max(smooth(d), smooth(tail))
        outline = max(smooth(abs(d) - 3), smooth(abs(tail) - 3) * (1 if y < 24 else 0))
        ink = face(x - cx, y - cy)
        col = [fill[i] * (1 - ink) + 30 * ink for i in range(3)]
        col = [c * (1 - outline) + 20 * outline for c in col]
        return (*col, 255 * max(inside, outline))
    write_png(rel, n, n, px)


def angry_face(x, y):
    eyes = max(smooth(math.hypot(x + 18, y - 2) - 7), smooth(math.hypot(x - 18, y - 2) - 7))
    brows = max(smooth(abs((y - 16) + 0.6 * (x + 18)) - 3) * (abs(x + 18) < 13),
                smooth(abs((y - 16) - 0.6 * (x - 18)) - 3) * (abs(x - 18) < 13))
    mouth = smooth(abs(math.hypot(x, y + 40) - 24) - 3) * (y < -18 and abs(x) < 20)
    return max(eyes, brows, mouth)


def scared_face(x, y):
    eyes = max(smooth(abs(math.hypot(x + 18, y - 6) - 8) - 2.5), smooth(abs(math.hypot(x - 18, y - 6) - 8) - 2.5))
    pupils = max(smooth(math.hypot(x + 18, y - 6) - 3), smooth(math.hypot(x - 18, y - 6) - 3))
    mouth = smooth(abs(math.hypot(x / 0.8, y + 24) - 10) - 3)
    return max(eyes, pupils, mouth)


def solid(rel, rgba):
    write_png(rel, 4, 4, lambda x, y: rgba)


def soft_dot(rel):
    write_png(rel, 64, 64, lambda x, y: (255, 255, 255, 255 * max(0.0, 1 - math.hypot(x - 31.5, y - 31.5) / 32) ** 2))


def footprint(rel):
    def px(x, y):
        sole = smooth((((x - 32) / 20) ** 2 + ((y - 40) / 36) ** 2) ** 0.5 * 20 - 20, 3)
        return (40, 30, 25, 200 * sole)
    write_png(rel, 64, 96, px)


def splat(rel):
    def px(x, y):
        dx, dy = x - 64, y - 64
        a = math.atan2(dy, dx)
        r = 40 + 8 * math.sin(5 * a) + 5 * math.sin(11 * a + 1)
        return (150, 10, 20, 235 * smooth(math.hypot(dx, dy) - r, 3))
    write_png(rel, 128, 128, px)


def landing_marks():
    """The landing ring's two forms, white (the sprite tints them), with a dark rim so that
    they read on asphalt and on zebra stripes alike: safe is a thin plain circle; unsafe is a
    thick circle with eight teeth and a cross inside, told apart by form without colour."""
    n, c = 128, 63.5

    def ring(x, y, r, half):
        d = abs(math.hypot(x - c, y - c) - r)
        return smooth(d - half), smooth(d - half - 3)

    def safe(x, y):
        ink, rim = ring(x, y, 56, 3.5)
        return (255 * ink + 20 * (1 - ink),) * 3 + (255 * rim,)

    def unsafe(x, y):
        dx, dy = x - c, y - c
        a, r = math.atan2(dy, dx), math.hypot(dx, dy)
        tooth = 6 * max(0.0, math.cos(4 * a)) ** 6  # eight teeth outward
        d = abs(r - 52) - 7 - (tooth if r > 52 else 0)
        cross = min(abs(dx - dy), abs(dx + dy)) / math.sqrt(2) - 6 if r < 40 else 99
        d = min(d, cross)
        ink, rim = smooth(d), smooth(d - 3)
        return (255 * ink + 20 * (1 - ink),) * 3 + (255 * rim,)

    write_png("textures/ring_safe.png", n, n, safe)
    write_png("textures/ring_unsafe.png", n, n, unsafe)


def padlock(rel):
    """A white padlock (tinted by the image's colour): a rounded body and its shackle."""
    def px(x, y):
        y = 63 - y  # rows run bottom-up in the texture
        bx, by = abs(x - 31.5) - 18, abs(y - 42) - 14  # body, rounded by 5 px
        body = smooth(math.hypot(max(bx + 5, 0), max(by + 5, 0)) + min(max(bx + 5, by + 5), 0) - 5, 1.5)
        ring = abs(math.hypot(x - 31.5, y - 26) - 12) - 4  # the shackle, upper half only
        shackle = smooth(ring, 1.5) if y <= 30 else 0
        legs = smooth(abs(abs(x - 31.5) - 12) - 4, 1.5) if 26 <= y <= 32 else 0
        hole = smooth(math.hypot(x - 31.5, y - 42) - 4, 1.0)
        return (255, 255, 255, 255 * max(body * (1 - hole), shackle, legs))
    write_png(rel, 64, 64, px)


def make_all():
    bubble("textures/angry.png", (235, 80, 60), angry_face)
    bubble("textures/scared.png", (255, 220, 70), scared_face)
    soft_dot("textures/dot.png")
    footprint("textures/footprint.png")
    splat("textures/splat.png")
    padlock("textures/lock.png")
    landing_marks()
    for name, rel in [("angry", "textures/angry.png"), ("scared", "textures/scared.png"), ("dot", "textures/dot.png"),
                      ("footprint", "textures/footprint.png"), ("splat", "textures/splat.png"),
                      ("lock", "textures/lock.png"), ("ring_safe", "textures/ring_safe.png"),
                      ("ring_unsafe", "textures/ring_unsafe.png")]:
        from common import write
        write("textures/%s.json" % name, {"type": "Texture", "file": rel})
