"""Street props: tree, lamp, bench, bin, hydrant, traffic light and bollard, each one file with
its mesh node on the ground at the foot of its post. glTF axes: +X is the engine's -X."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, lathe  # noqa: E402

METAL, DARK, WOOD, GLOWY = "#2f3640", "#23272e", "#a0683a", "#fff3b0"


def tree():
    parts = [Part(lathe([(0, 0.26), (0.25, 0.2), (1.6, 0.15), (2.2, 0.12)], segments=8), (1, 1, 1), colour="#6b4f2a")]
    for (x, y, z, r, c) in ((0, 3.3, 0, 2.0, "#3f7d3a"), (0.8, 2.8, 0.5, 1.4, "#4a8c3f"), (-0.8, 2.9, -0.4, 1.5, "#37703a"),
                            (0.1, 4.2, -0.2, 1.4, "#4f9643"), (-0.4, 2.7, 0.9, 1.2, "#44843c")):
        parts.append(Part("sphere", (r * 1.1, r, r * 1.1), (x, y, z), colour=c, segments=10))
    return {"Tree": parts}


def lamp():
    return {"Lamp": [
        Part(lathe([(0, 0.2), (0.12, 0.2), (0.2, 0.11), (0.6, 0.09), (4.9, 0.07), (5.05, 0.06)], segments=8),
             (1, 1, 1), colour=METAL),
        Part("cube", (1.2, 0.09, 0.09), (0.6, 5.0, 0), colour=METAL, bevel=0.02),
        Part("cube", (0.6, 0.16, 0.34), (1.12, 4.98, 0), colour=DARK, bevel=0.05),
        Part("cube", (0.48, 0.06, 0.26), (1.12, 4.88, 0), colour=GLOWY, bevel=0.02, glow=True),
    ]}


def bench():
    parts = []
    for i, z in enumerate((-0.18, 0.0, 0.18)):
        parts.append(Part("cube", (1.8, 0.05, 0.15), (0, 0.45, z), colour=WOOD, bevel=0.015))
    for y in (0.62, 0.8):
        parts.append(Part("cube", (1.8, 0.13, 0.05), (0, y, -0.27), rot=(-12, 0, 0), colour=WOOD, bevel=0.015))
    for x in (-0.75, 0.75):
        parts.append(Part("cube", (0.06, 0.45, 0.5), (x, 0.225, 0), colour=DARK, bevel=0.02))
        parts.append(Part("cube", (0.06, 0.5, 0.06), (x, 0.62, -0.26), rot=(-12, 0, 0), colour=DARK))
        parts.append(Part("cube", (0.07, 0.05, 0.45), (x, 0.63, 0.02), colour=DARK, bevel=0.02))
    return {"Bench": parts}


def bin_():
    return {"Bin": [
        Part(lathe([(0, 0.24), (0.85, 0.28), (0.9, 0.3)], segments=12), (1, 1, 1), colour="#2e7d4f"),
        Part(lathe([(0.88, 0.31), (0.98, 0.3), (1.0, 0.22)], segments=12), (1, 1, 1), colour=DARK),
        Part("cube", (0.2, 0.14, 0.04), (0, 0.55, 0.28), colour="#e8e8e8"),
    ]}


def hydrant():
    red = "#d0312d"
    return {"Hydrant": [
        Part(lathe([(0, 0.2), (0.08, 0.2), (0.1, 0.15), (0.58, 0.14), (0.62, 0.17), (0.66, 0.17)], segments=10),
             (1, 1, 1), colour=red),
        Part("sphere", (0.3, 0.26, 0.3), (0, 0.7, 0), colour=red, segments=10),
        Part("cyl", (0.08, 0.1, 0.08), (0, 0.84, 0), colour="#e8c547", segments=8),
        Part("cyl", (0.12, 0.14, 0.12), (0.18, 0.45, 0), rot=(0, 0, 90), colour="#e8c547", segments=8, mirror_x=True),
        Part("cyl", (0.14, 0.1, 0.14), (0, 0.45, 0.17), rot=(90, 0, 0), colour="#e8c547", segments=8),
    ]}


def traffic_light():
    body = [
        Part(lathe([(0, 0.14), (0.1, 0.1), (3.3, 0.07)], segments=8), (1, 1, 1), colour=METAL),
        Part("cube", (0.34, 1.0, 0.26), (0, 3.7, 0), colour=DARK, bevel=0.05),
        Part("cube", (0.42, 1.1, 0.03), (0, 3.7, -0.14), colour="#111418"),
    ]
    for i in range(3):
        body.append(Part("cube", (0.26, 0.05, 0.14), (0, 4.03 - i * 0.32, 0.19), rot=(-20, 0, 0), colour=DARK))
    lights = {}
    for i, (name, c) in enumerate((("Red", "#ff3b30"), ("Amber", "#ffb020"), ("Green", "#34d15a"))):
        lights[name] = ((0, 3.99 - i * 0.32, 0.13),
                        [Part("cyl", (0.2, 0.04, 0.2), (0, 0, 0), rot=(90, 0, 0), colour=c, segments=10, glow=True)])
    return {"TrafficLight": body}, lights


def bollard():
    return {"Bollard": [
        Part(lathe([(0, 0.12), (0.65, 0.11), (0.8, 0.11), (0.9, 0.06)], segments=10), (1, 1, 1), colour="#3a3f47"),
        Part(lathe([(0.62, 0.115), (0.72, 0.115)], segments=10), (1, 1, 1), colour="#f2f2f2"),
    ]}


def main():
    for name, build in (("tree", tree), ("lamp", lamp), ("bench", bench), ("bin", bin_), ("hydrant", hydrant),
                        ("traffic_light", traffic_light), ("bollard", bollard)):
        lib.reset(seed=400)
        made = build()
        meshes, children = made if isinstance(made, tuple) else (made, {})
        (node, parts), = meshes.items()
        root = lib.merge(node, parts)
        for child, (at, cparts) in children.items():
            c = lib.merge(child, cparts)
            c.parent = root
            c.location = lib.gl(at)
        lib.export(os.path.join(lib.out_dir(), "prop_%s.glb" % name))


main()
