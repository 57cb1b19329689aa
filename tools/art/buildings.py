"""Three kinds of town building (shop, flats, office), each as three stackable pieces: the street
storey, a storey of windows and the roof. A 10 m by 10 m footprint centred on the origin, the
facade on +z, windows on every side."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part  # noqa: E402

HALF = 5.0
GROUND_H, FLOOR_H, ROOF_H = 3.5, 3.0, 1.2
GLASS, GLASS_DARK, DOOR = "#8fb8d4", "#5f86a3", "#5b3a24"

KINDS = {
    #        wall       trim       frame      roof       accent
    "shop": ("#e9d8b4", "#b89b72", "#f4efe4", "#6e6a66", "#c0392b"),
    "flats": ("#b5563a", "#8a3f2a", "#efe6d8", "#5a4a44", "#2f6f8f"),
    "office": ("#9aa5b1", "#6f7a86", "#d8dee4", "#4d545c", "#3d5a80"),
}


def face_frame(side, u, y, out):
    """A point on wall `side` (+z, -z, +x, -x) at `u` across it, height y, `out` metres proud."""
    d = HALF + out
    return {"+z": (u, y, d), "-z": (-u, y, -d), "+x": (d, y, -u), "-x": (-d, y, u)}[side]


def panel(side, u, y, w, h, depth, out, colour, **kw):
    """A box on a wall: w across, h tall, `depth` thick, its outer face `out` proud of the wall."""
    c = face_frame(side, u, y, out - depth / 2)
    size = (w, h, depth) if side in ("+z", "-z") else (depth, h, w)
    return Part("cube", size, c, colour=colour, **kw)


def pane(side, u, y, w, h, out, colour):
    """A flat quad on a wall, facing out."""
    turn = {"+z": 0, "-z": 180, "+x": 90, "-x": -90}[side]
    return Part("plane", (w, h, 0), face_frame(side, u, y, out), rot=(0, turn, 0), colour=colour, flat=True)


def window(side, u, y, w, h, frame, framed=True):
    parts = [pane(side, u, y, w, h, 0.045, GLASS),
             panel(side, u, y - h / 2 - 0.06, w + 0.3, 0.1, 0.2, 0.14, frame)]
    if framed:
        parts.insert(0, panel(side, u, y, w + 0.2, h + 0.2, 0.1, 0.04, frame))
        parts.append(panel(side, u, y, 0.07, h, 0.1, 0.08, frame))
    return parts


def walls(height, wall, trim, bevel=0.0):
    parts = [Part("cube", (2 * HALF, height, 2 * HALF), (0, height / 2, 0), colour=wall, bevel=bevel)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(Part("cube", (0.5, height, 0.5), (sx * (HALF - 0.2), height / 2, sz * (HALF - 0.2)),
                              colour=trim))
    # A ledge at the foot of the storey marks the floors when stacked.
    parts.append(Part("cube", (2 * HALF + 0.16, 0.18, 2 * HALF + 0.16), (0, 0.09, 0), colour=trim))
    return parts


def floor_piece(kind):
    wall, trim, frame, _, accent = KINDS[kind]
    parts = walls(FLOOR_H, wall, trim)
    y = 1.6
    if kind == "office":
        # Ribbon windows: a glass band on every side between concrete bands.
        for side in ("+z", "-z", "+x", "-x"):
            parts.append(pane(side, 0, y, 9.0, 1.7, 0.03, GLASS_DARK))
            for u in (-3.0, -1.5, 0.0, 1.5, 3.0):
                parts.append(panel(side, u, y, 0.12, 1.7, 0.12, 0.09, frame))
        return parts
    for side in ("+z", "-z", "+x", "-x"):
        for u in (-3.0, 0.0, 3.0):
            parts += window(side, u, y, 1.3, 1.6, frame, framed=(side == "+z"))
    if kind == "flats":
        # Balconies on the facade: a slab and a railing in front of the outer windows.
        for u in (-3.0, 3.0):
            parts.append(panel("+z", u, 0.35, 2.0, 0.14, 0.9, 0.9, trim))
            parts.append(panel("+z", u, 0.8, 2.0, 0.8, 0.06, 0.9, accent, bevel=0.02))
    if kind == "shop":
        for u in (-3.0, 0.0, 3.0):
            parts.append(panel("+z", u, y + 0.95, 1.6, 0.22, 0.12, 0.12, trim))
    return parts


def ground_piece(kind):
    wall, trim, frame, _, accent = KINDS[kind]
    parts = walls(GROUND_H, wall, trim)
    # The door, in the middle of the facade, with a step.
    parts += [panel("+z", 0, 1.15, 1.5, 2.4, 0.12, 0.06, frame),
              panel("+z", 0, 1.1, 1.2, 2.2, 0.1, 0.08, DOOR),
              pane("+z", 0, 1.5, 0.8, 0.9, 0.085, GLASS),
              panel("+z", 0.42, 1.1, 0.08, 0.08, 0.08, 0.14, "#d4af37"),
              panel("+z", 0, 0.06, 2.0, 0.12, 0.5, 0.5, trim)]
    if kind == "shop":
        # Shop windows either side of the door, a sign board and a striped awning.
        for u in (-3.0, 3.0):
            parts.append(panel("+z", u, 1.45, 3.0, 2.2, 0.12, 0.05, frame))
            parts.append(pane("+z", u, 1.45, 2.7, 1.9, 0.055, GLASS))
        parts.append(panel("+z", 0, 3.05, 9.2, 0.5, 0.12, 0.12, accent))
        for i in range(10):
            u = -4.05 + i * 0.9
            parts.append(panel("+z", u, 2.6, 0.9, 0.08, 1.3, 1.3, accent if i % 2 == 0 else "#f7f1e3",
                               rot=(20, 0, 0)))
    elif kind == "flats":
        for u in (-3.0, 3.0):
            parts += window("+z", u, 1.8, 1.3, 1.6, frame)
        parts.append(panel("+z", 0, 2.55, 2.0, 0.12, 1.0, 1.0, accent))
    else:
        # A glass lobby behind columns.
        parts.append(pane("+z", 0, 1.7, 9.0, 3.0, 0.03, GLASS_DARK))
        for u in (-4.0, -2.0, 2.0, 4.0):
            parts.append(panel("+z", u, 1.7, 0.35, 3.3, 0.35, 0.3, frame))
        parts.append(panel("+z", 0, 3.35, 9.6, 0.3, 0.4, 0.35, trim))
    for side in ("-z", "+x", "-x"):
        for u in (-3.0, 3.0):
            parts += window(side, u, 1.8, 1.3, 1.6, frame, framed=False)
    return parts


def roof_piece(kind):
    wall, trim, frame, roof, accent = KINDS[kind]
    parts = [
        Part("cube", (2 * HALF + 0.4, 0.35, 2 * HALF + 0.4), (0, 0.18, 0), colour=trim, bevel=0.05),
        Part("cube", (2 * HALF, 0.75, 2 * HALF), (0, 0.7, 0), colour=wall),
        Part("cube", (2 * HALF - 0.5, 0.1, 2 * HALF - 0.5), (0, 1.1, 0), colour=roof),
    ]
    # Coping along the parapet's four edges, the roof showing inside.
    for sx, sz, w, d in ((0, 1, 2 * HALF + 0.2, 0.5), (0, -1, 2 * HALF + 0.2, 0.5),
                         (1, 0, 0.5, 2 * HALF - 0.8), (-1, 0, 0.5, 2 * HALF - 0.8)):
        parts.append(Part("cube", (w, 0.14, d), (sx * (HALF - 0.15), 1.14, sz * (HALF - 0.15)), colour=trim))
    if kind == "office":
        parts.append(Part("cube", (3.0, 1.4, 2.2), (1.5, 1.7, -1.5), colour="#c9ced4", bevel=0.08))
        for i in range(3):
            parts.append(Part("cyl", (0.7, 0.3, 0.7), (0.6 + i * 0.9, 2.55, -1.5), colour="#8a9096", segments=10))
    elif kind == "flats":
        parts.append(Part("cyl", (1.6, 1.8, 1.6), (-2.5, 2.0, -2.0), colour="#7b5e4a", segments=10))
        parts.append(Part("cone", (1.8, 0.6, 1.8), (-2.5, 3.2, -2.0), colour=roof, segments=10))
        parts.append(Part("cube", (0.6, 1.2, 0.6), (3.0, 1.7, 2.5), colour=trim))
    else:
        parts.append(Part("cube", (1.6, 0.9, 1.2), (-2.8, 1.55, -2.6), colour="#b0b4b8", bevel=0.06))
        parts.append(Part("cube", (0.7, 1.4, 0.7), (3.2, 1.8, -3.0), colour=trim))
    return parts


def main():
    pieces = {"ground": ("Ground", ground_piece), "floor": ("Floor", floor_piece), "roof": ("Roof", roof_piece)}
    for kind in KINDS:
        for piece, (node, build) in pieces.items():
            lib.reset(seed=300)
            lib.merge(node, build(kind))
            lib.export(os.path.join(lib.out_dir(), "building_%s_%s.glb" % (kind, piece)))


main()
