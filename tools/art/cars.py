"""Four cars: compact, sedan, taxi and van. A bevelled body with its cabin, windows, bumpers and
lights is the root mesh "Car"; each wheel is its own node at its centre so it can spin, keyed in
the `Wheels` animation. Length along z, the front at -z (cars drive against their forward
vector). Coordinates are glTF axes: +X is the engine's -X."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, lathe  # noqa: E402

GLASS, GLASS_EDGE, TYRE, HUB = "#2d4a63", "#1d2f40", "#1b1b1b", "#c8ccd0"
BUMPER, HEAD, TAIL, PLATE, ARCH = "#3a3d42", "#fff4c8", "#e0302a", "#f2f2f2", "#202226"
WIDTH, RADIUS, TYRE_W = 1.7, 0.33, 0.24

# kind: body colour, length, body height, cabin length share, cabin offset (share of length, +
# towards the back), cabin height, bonnet taper.
KINDS = {
    "compact": ("#2e86c1", 3.3, 0.62, 0.58, 0.06, 0.5),
    "sedan": ("#c8372d", 3.9, 0.62, 0.48, 0.04, 0.48),
    "taxi": ("#f2c230", 4.1, 0.64, 0.48, 0.04, 0.5),
    "van": ("#e8e8e8", 4.6, 1.2, 0.8, 0.08, 0.55),
}


def body_parts(kind):
    colour, length, body_h, cab_share, cab_off, cab_h = KINDS[kind]
    base = 0.28  # bottom of the body above the ground
    top = base + body_h
    cab_len = length * cab_share
    cz = cab_off * length
    parts = [
        Part("cube", (WIDTH, body_h, length), (0, base + body_h / 2, 0), colour=colour, bevel=0.14,
             bevel_segments=3),
        # Wheel arches: dark recesses the tyres sit in.
        Part("cube", (WIDTH + 0.02, 0.42, 0.86), (0, 0.42, -length * 0.32), colour=ARCH, bevel=0.1),
        Part("cube", (WIDTH + 0.02, 0.42, 0.86), (0, 0.42, length * 0.32), colour=ARCH, bevel=0.1),
        # Bumpers, front (-z) and back.
        Part("cube", (WIDTH + 0.06, 0.2, 0.22), (0, base + 0.12, -length / 2), colour=BUMPER, bevel=0.08),
        Part("cube", (WIDTH + 0.06, 0.2, 0.22), (0, base + 0.12, length / 2), colour=BUMPER, bevel=0.08),
        # Lights: head lights in front, tail lights behind (they glow).
        Part("sphere", (0.34, 0.16, 0.1), (0.55, top - 0.18, -length / 2 + 0.02), colour=HEAD, segments=10,
             mirror_x=True, glow=True),
        Part("cube", (0.3, 0.14, 0.08), (0.6, top - 0.16, length / 2 - 0.01), colour=TAIL, bevel=0.03,
             mirror_x=True, glow=True),
        Part("cube", (0.5, 0.14, 0.04), (0, base + 0.3, length / 2 + 0.01), colour=PLATE, bevel=0.015),
        Part("cube", (0.5, 0.14, 0.04), (0, base + 0.3, -length / 2 - 0.01), colour=PLATE, bevel=0.015),
    ]
    if kind == "van":
        # A tall box: windscreen in front, side windows, a sliding door seam.
        box_z, box_len = 0.06 * length, length * 0.88
        parts += [
            Part("cube", (WIDTH - 0.04, cab_h, box_len), (0, top + cab_h / 2 - 0.08, box_z), colour=colour,
                 bevel=0.16, bevel_segments=3),
            Part("cube", (WIDTH * 0.84, cab_h * 0.55, 0.06), (0, top + cab_h * 0.45, box_z - box_len / 2),
                 colour=GLASS, bevel=0.03),
            Part("cube", (WIDTH - 0.02, cab_h * 0.42, 0.8), (0, top + cab_h * 0.5, -length * 0.24), colour=GLASS,
                 bevel=0.04),
            Part("cube", (WIDTH - 0.02, cab_h * 0.42, 1.5), (0, top + cab_h * 0.5, length * 0.2), colour=GLASS,
                 bevel=0.04),
            Part("cube", (WIDTH + 0.01, top + cab_h * 0.75 - 0.45, 0.03),
                 (0, (top + cab_h * 0.75 + 0.45) / 2, -length * 0.08), colour=BUMPER),
        ]
        return parts
    # Cabin: glass all round, tapered, under a roof in the body colour, with pillars.
    roof_y = top + cab_h
    parts += [
        Part("cube", (WIDTH * 0.9, cab_h, cab_len), (0, top + cab_h / 2 - 0.02, cz), colour=GLASS, bevel=0.1,
             bevel_segments=2, taper=(0.86, 0.72)),
        Part("cube", (WIDTH * 0.78, 0.08, cab_len * 0.74), (0, roof_y - 0.02, cz), colour=colour, bevel=0.04),
        Part("cube", (0.08, cab_h * 0.92, 0.1), (WIDTH * 0.42, top + cab_h / 2, cz), colour=colour,
             mirror_x=True, bevel=0.02),
    ]
    if kind == "taxi":
        parts.append(Part("cube", (WIDTH + 0.01, 0.1, length * 0.7), (0, top - 0.22, 0), colour="#222222"))
    return parts


def taxi_sign(length):
    parts = [Part("cube", (0.62, 0.2, 0.3), (0, 0, 0), colour="#fff6d0", bevel=0.05, glow=True)]
    for i in range(4):
        x = -0.24 + i * 0.16
        parts.append(Part("cube", (0.08, 0.06, 0.31), (x, -0.06 + 0.06 * (i % 2), 0), colour="#111111"))
    return parts


def wheel_parts():
    tyre = [(-TYRE_W / 2, RADIUS * 0.6), (-TYRE_W / 2, RADIUS * 0.92), (-TYRE_W * 0.4, RADIUS),
            (TYRE_W * 0.4, RADIUS), (TYRE_W / 2, RADIUS * 0.92), (TYRE_W / 2, RADIUS * 0.6)]
    # The lathe runs along the local y axis; the wheel's axle is x: turn it a quarter about z.
    return [Part(lathe(tyre, segments=14), (1, 1, 1), rot=(0, 0, 90), colour=TYRE),
            Part("cyl", (RADIUS * 1.2, TYRE_W + 0.02, RADIUS * 1.2), rot=(0, 0, 90), colour=HUB, segments=10),
            Part("cube", (TYRE_W + 0.04, RADIUS * 0.9, 0.07), colour="#8a9096")]


def main():
    for kind, (colour, length, body_h, _, cz, cab_h) in KINDS.items():
        lib.reset(seed=200)
        car = lib.merge("Car", body_parts(kind))
        wz = length * 0.32
        # Names by the car's own sides: it faces -z, so its left is glTF -x (the engine's +x).
        for name, x, z in (("WheelFL", -1, -1), ("WheelFR", 1, -1), ("WheelRL", -1, 1), ("WheelRR", 1, 1)):
            w = lib.merge(name, wheel_parts())
            w.parent = car
            w.location = lib.gl((x * (WIDTH / 2 - TYRE_W / 2 + 0.02), RADIUS, z * wz))
            w.rotation_mode = "XYZ"
            w.animation_data_create()
            act = lib.bpy.data.actions.new("Wheels" + name)
            w.animation_data.action = act
            for f, a in ((0, 0.0), (lib.FPS, -2 * math.pi)):
                w.rotation_euler = (a, 0, 0)
                w.keyframe_insert("rotation_euler", frame=f)
            for fc in act.fcurves:
                for k in fc.keyframe_points:
                    k.interpolation = "LINEAR"
            track = w.animation_data.nla_tracks.new()
            track.name = "Wheels"
            track.strips.new("Wheels", 0, act)
            w.animation_data.action = None
            w.rotation_euler = (0, 0, 0)
        if kind == "taxi":
            s = lib.merge("Sign", taxi_sign(length))
            s.parent = car
            s.location = lib.gl((0, 0.28 + body_h + cab_h + 0.1, cz * length))
        lib.export(os.path.join(lib.out_dir(), "car_%s.glb" % kind), animations=True)


main()
