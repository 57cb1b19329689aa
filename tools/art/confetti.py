"""Confetti pieces: a square, a bent strip, a disc and a star, white (the particles tint them),
thin in y, each its own node centred on its origin, set apart along x."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, arc_bar, ellipse, prism  # noqa: E402


def star(r_out, r_in, n=5):
    return [((r_out if i % 2 == 0 else r_in) * math.cos(math.pi / 2 + math.pi * i / n),
             (r_out if i % 2 == 0 else r_in) * math.sin(math.pi / 2 + math.pi * i / n)) for i in range(2 * n)]


PIECES = [
    [Part("plane", (0.1, 0.1, 0), rot=(90, 0, 0), colour="#ffffff", flat=True)],
    [Part(arc_bar(0.12, 0.02, 0.006, 0.04, n=6), (1, 1, 1), rot=(90, 0, 0), colour="#ffffff")],
    [Part(prism(ellipse(0.045, 0.045, 10), 0.006), (1, 1, 1), rot=(90, 0, 0), colour="#ffffff", flat=True)],
    [Part(prism(star(0.05, 0.022), 0.006), (1, 1, 1), rot=(90, 0, 0), colour="#ffffff", flat=True)],
]


def main():
    lib.reset(seed=600)
    for i, parts in enumerate(PIECES):
        o = lib.merge("Confetti%d" % i, parts)
        o.location = lib.gl((0.3 * i, 0, 0))
    lib.export(os.path.join(lib.out_dir(), "confetti.glb"))


main()
