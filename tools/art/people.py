"""Six townspeople, 1.8 m tall, on one small rig whose joints carry the names and rest places of
the limbs the person clips animate, and their animations Walk, Run, Shake and Leave (MOTIONS).
Coordinates are glTF axes: +X is the person's left (the engine's -X)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, arc_bar, lathe  # noqa: E402

REST = {"Model": (0, 0, 0), "ArmL": (0.3, 1.42, 0), "ArmR": (-0.3, 1.42, 0), "LegL": (0.12, 0.86, 0),
        "LegR": (-0.12, 0.86, 0), "Head": (0, 1.5, 0)}
PARENT = {"Model": None, "ArmL": "Model", "ArmR": "Model", "LegL": "Model", "LegR": "Model", "Head": "Model"}
SKINS = ["#f1c27d", "#c68642", "#8d5524"]
SHIRTS = ["#d35400", "#8e44ad", "#16a085", "#c0392b", "#2980b9", "#f39c12"]
EYE, MOUTH, SHOE = "#1a1410", "#7a2a2a", "#2b2b2b"

# Each variant: build (width, belly), hair, clothes. Shirt and skin colours follow today's
# templates (person<i>: shirt i, skin i % 3).
VARIANTS = [
    {"width": 1.0, "belly": 0.0, "hair": "short", "hair_c": "#5a3a1e", "legs": "trousers", "legs_c": "#34495e"},
    {"width": 0.9, "belly": 0.0, "hair": "long", "hair_c": "#1d1512", "legs": "dress", "legs_c": "#8e44ad"},
    {"width": 1.15, "belly": 0.06, "hair": "bald", "hair_c": "#2d1e12", "legs": "shorts", "legs_c": "#6b705c"},
    {"width": 1.05, "belly": 0.0, "hair": "cap", "hair_c": "#1f4e9c", "legs": "trousers", "legs_c": "#22313f"},
    {"width": 0.92, "belly": 0.0, "hair": "bun", "hair_c": "#e0b35a", "legs": "skirt", "legs_c": "#3b3b58"},
    {"width": 1.0, "belly": 0.02, "hair": "afro", "hair_c": "#1a1110", "legs": "trousers", "legs_c": "#7f8c8d"},
]


def ramp(y, y0, half):
    return max(0.0, min(1.0, (y0 + half - y) / (2 * half)))


def side(x):
    return "L" if x > 0 else "R"


def weight_rule(part, co):
    x, y = co.x, co.z
    j = part.joint
    if j == "leg":
        w = ramp(y, 0.84, 0.06)
        return [(n, v) for n, v in (("Model", 1 - w), ("Leg" + side(x), w)) if v > 1e-4]
    if j == "arm":
        w = ramp(y, 1.41, 0.05)
        return [(n, v) for n, v in (("Model", 1 - w), ("Arm" + side(x), w)) if v > 1e-4]
    return [(j.replace("{S}", side(x)), 1.0)]


def face_y(x, y, head=(0, 1.65, 0.0), r=(0.17, 0.18, 0.16), inset=0.01):
    u = (x / r[0]) ** 2 + ((y - head[1]) / r[1]) ** 2
    return (x, y, head[2] + r[2] * math.sqrt(max(0.0, 1 - u)) - inset)


def hair_parts(kind, c):
    if kind == "bald":
        return [Part("sphere", (0.35, 0.13, 0.3), (0, 1.61, -0.04), colour=c, segments=10, joint="Head")]
    parts = [Part("sphere", (0.36, 0.25, 0.345), (0, 1.73, -0.015), colour=c, segments=12, joint="Head")]
    if kind == "long":
        parts.append(Part("cube", (0.33, 0.36, 0.1), (0, 1.56, -0.135), colour=c, bevel=0.04, joint="Head"))
    elif kind == "bun":
        parts.append(Part("sphere", (0.14, 0.14, 0.14), (0, 1.83, -0.11), colour=c, segments=8, joint="Head"))
    elif kind == "afro":
        parts = [Part("sphere", (0.46, 0.4, 0.44), (0, 1.74, -0.04), colour=c, segments=12, joint="Head")]
    elif kind == "cap":
        parts = [Part("sphere", (0.36, 0.22, 0.345), (0, 1.74, -0.01), colour=c, segments=12, joint="Head"),
                 Part("cube", (0.26, 0.025, 0.16), (0, 1.74, 0.2), colour=c, bevel=0.01, joint="Head"),
                 Part("sphere", (0.34, 0.1, 0.31), (0, 1.63, -0.03), colour="#3b2a1a", segments=10, joint="Head")]
    return parts


def person_parts(i):
    v = VARIANTS[i]
    skin, shirt, w = SKINS[i % 3], SHIRTS[i], v["width"]
    parts = [
        # Head, neck and face (eyes and a smile weighted to the head).
        Part("sphere", (0.34, 0.36, 0.32), (0, 1.65, 0), colour=skin, segments=12, joint="Head"),
        Part("cyl", (0.1, 0.1, 0.1), (0, 1.47, 0), colour=skin, segments=8, joint="Head"),
        Part("sphere", (0.06, 0.08, 0.06), (0.17, 1.64, 0), colour=skin, segments=6, mirror_x=True, joint="Head"),
        Part("sphere", (0.06, 0.085, 0.03), face_y(0.07, 1.67), colour=EYE, segments=8, mirror_x=True, joint="Head"),
        Part(arc_bar(0.11, 0.025, 0.025, 0.02, n=5), (1, 1, 1), face_y(0, 1.565, inset=0.0), colour=MOUTH, joint="Head"),
        Part("sphere", (0.05, 0.05, 0.05), face_y(0, 1.61, inset=0.015), colour=skin, segments=6, joint="Head"),
        # Torso with shoulders; a belly for the broad build.
        Part("cube", (0.42 * w, 0.56, 0.25 + v["belly"]), (0, 1.17, v["belly"] / 2), colour=shirt, bevel=0.08,
             bevel_segments=2, taper=(1.08, 1.0), joint="Model"),
        Part("cube", (0.36 * w, 0.2, 0.22), (0, 0.9, 0), colour=v["legs_c"], bevel=0.06, joint="Model"),
        # Arms: sleeve, forearm, hand.
        Part(lathe([(1.08, 0.06), (1.3, 0.065), (1.44, 0.07), (1.47, 0.045)], segments=8), (1, 1, 1), (0.3, 0, 0),
             colour=shirt, mirror_x=True, joint="arm"),
        Part(lathe([(0.86, 0.045), (1.1, 0.05)], segments=8), (1, 1, 1), (0.3, 0, 0), colour=skin, mirror_x=True,
             joint="Arm{S}"),
        Part("sphere", (0.1, 0.12, 0.09), (0.3, 0.83, 0.0), colour=skin, segments=8, mirror_x=True, joint="Arm{S}"),
        # Shoes.
        Part("cube", (0.13, 0.09, 0.26), (0.12, 0.045, 0.04), colour=SHOE, bevel=0.035, mirror_x=True,
             joint="Leg{S}"),
    ]
    legs = v["legs"]
    lower = skin if legs in ("shorts", "dress", "skirt") else v["legs_c"]
    upper = v["legs_c"] if legs in ("shorts", "trousers") else skin
    parts.append(Part(lathe([(0.08, 0.065), (0.5, 0.07), (0.55, 0.075)], segments=8), (1, 1, 1), (0.12, 0, 0),
                      colour=lower, mirror_x=True, joint="Leg{S}"))
    parts.append(Part(lathe([(0.5, 0.078), (0.78, 0.085), (0.92, 0.09)], segments=8), (1, 1, 1), (0.12, 0, 0),
                      colour=upper, mirror_x=True, joint="leg"))
    if legs == "dress":
        parts.append(Part(lathe([(0.55, 0.22, 0.17), (0.95, 0.17, 0.13), (1.05, 0.15, 0.12)], segments=12),
                          (1, 1, 1), colour=v["legs_c"], joint="Model"))
    if legs == "skirt":
        parts.append(Part(lathe([(0.62, 0.2, 0.16), (0.92, 0.17, 0.13)], segments=12), (1, 1, 1),
                          colour=v["legs_c"], joint="Model"))
    return parts + hair_parts(v["hair"], v["hair_c"])


def gait(period, amp):
    """A walking gait of `period` seconds: legs swinging `amp` degrees about x (engine values;
    positive swings back), arms against them, a bob of 4 cm twice a period."""
    swing = lambda t: amp * math.sin(2 * math.pi * t / period)
    rot = lambda f: (lambda t: lib.engine_rot(f(t), 0, 0))
    return period, {
        "Model": {"rot": rot(lambda t: 0.0), "pos": lambda t: (0, 0.04 * math.cos(4 * math.pi * t / period), 0)},
        "LegL": {"rot": rot(swing)}, "LegR": {"rot": rot(lambda t: -swing(t))},
        "ArmL": {"rot": rot(lambda t: -0.8 * swing(t))}, "ArmR": {"rot": rot(lambda t: 0.8 * swing(t))},
    }


def shake():
    """Scared, once, 1 s: the body sways 9 degrees six times a second, both arms fly up in
    0.15 s and stay up."""
    raise_ = lambda t, side: side * 150 * min(1.0, t / 0.15)
    return 1.0, {
        "Model": {"rot": lambda t: lib.engine_rot(0, 0, 9 * math.sin(2 * math.pi * 6 * t)), "pos": lambda t: (0, 0, 0)},
        "ArmL": {"rot": lambda t: lib.engine_rot(0, 0, raise_(t, -1))},
        "ArmR": {"rot": lambda t: lib.engine_rot(0, 0, raise_(t, 1))},
        "LegL": {"rot": lambda t: (0, 0, 0)}, "LegR": {"rot": lambda t: (0, 0, 0)},
    }


# The people's animations. The game plays them as the project's clips made from these at level
# generation (tools/levelgen/actors.py), which adds the run's root motion.
MOTIONS = (("Walk", lambda: gait(0.9, 28)), ("Run", lambda: gait(0.5, 45)), ("Shake", shake),
           ("Leave", lambda: gait(1.3, 18)))


def main():
    for i in range(len(VARIANTS)):
        lib.reset(seed=100 + i)
        rig = lib.armature("Person", [(b, PARENT[b], REST[b]) for b in ("Model", "ArmL", "ArmR", "LegL", "LegR", "Head")])
        mesh = lib.merge("PersonMesh", person_parts(i), weight_rule)
        lib.skin(mesh, rig)
        for name, motion in MOTIONS:
            length, tracks = motion()
            lib.action(rig, name, length, tracks)
        lib.export(os.path.join(lib.out_dir(), "person_%d.glb" % i), animations=True)


main()
