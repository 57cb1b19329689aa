"""The giant: a chunky, friendly figure about 8.7 m tall on a rig whose joints carry the names and
rest places of the boxes today's walk clip animates, a face mesh per mood on the head joint, and
Walk (a bake of the project's clip) and Idle animations. Coordinates are glTF axes: +X is the
giant's left (the engine's -X)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib  # noqa: E402
from lib import Part, arc_bar, ellipse, lathe, prism  # noqa: E402

SKIN, SHIRT, SHIRT_DARK = "#e7ad80", "#2f8f57", "#23704a"
PANTS, PANTS_DARK, BELT, BUCKLE = "#34507a", "#283f62", "#2a2220", "#f0c040"
BOOT, SOLE, HAIR, LACE = "#6b4127", "#e8dcc8", "#3a2416", "#e8dcc8"
EYE_WHITE, PUPIL, BROW, MOUTH, TONGUE = "#ffffff", "#1a1410", "#3a2416", "#5a1a1a", "#e86a6a"
CHEEK, TEAR = "#f08a8a", "#6ec6ff"

CLIP = os.path.join(lib.repo_root(), "data", "anim", "giant_walk.json")
_, clip_at = lib.clip_sampler(CLIP)
FOOT_X = 0.62
REST = {
    "Body": (0, 0, 0), "LeftThigh": (FOOT_X, 4.3, 0), "LeftKnee": (FOOT_X, 1.95, 0),
    "RightThigh": (-FOOT_X, 4.3, 0), "RightKnee": (-FOOT_X, 1.95, 0),
    "LeftArm": (1.5, 7.0, 0), "RightArm": (-1.5, 7.0, 0), "Head": (0, 7.3, 0),
    "LeftFoot": (FOOT_X, clip_at("LeftFoot", "localPosition.y")(0), clip_at("LeftFoot", "localPosition.z")(0)),
    "RightFoot": (-FOOT_X, clip_at("RightFoot", "localPosition.y")(0), clip_at("RightFoot", "localPosition.z")(0)),
}
PARENT = {"Body": None, "LeftThigh": "Body", "LeftKnee": "LeftThigh", "RightThigh": "Body",
          "RightKnee": "RightThigh", "LeftArm": "Body", "RightArm": "Body", "Head": "Body",
          "LeftFoot": None, "RightFoot": None}
# The engine path of each joint in today's clip (its left is the engine's -X).
PATH = {"Body": "Body", "LeftThigh": "Body/LeftThigh", "LeftKnee": "Body/LeftThigh/Knee",
        "RightThigh": "Body/RightThigh", "RightKnee": "Body/RightThigh/Knee",
        "LeftArm": "Body/LeftArm", "RightArm": "Body/RightArm",
        "LeftFoot": "LeftFoot", "RightFoot": "RightFoot"}


def ramp(y, y0, half):
    """0 above y0 + half, 1 below y0 - half."""
    return max(0.0, min(1.0, (y0 + half - y) / (2 * half)))


def side(x):
    return "Left" if x > 0 else "Right"


def leg_weights(x, y):
    s = side(x)
    hip = ramp(y, 4.3, 0.25)      # 1 below the hip
    knee = ramp(y, 1.95, 0.22)    # 1 below the knee
    w = [("Body", 1 - hip), (s + "Thigh", hip * (1 - knee)), (s + "Knee", hip * knee)]
    return [(j, v) for j, v in w if v > 1e-4]


def arm_weights(x, y):
    a = ramp(y, 6.95, 0.2)
    return [(j, v) for j, v in (("Body", 1 - a), (side(x) + "Arm", a)) if v > 1e-4]


def neck_weights(x, y):
    h = 1 - ramp(y, 7.45, 0.15)
    return [(j, v) for j, v in (("Body", 1 - h), ("Head", h)) if v > 1e-4]


def weight_rule(part, co):
    x, y = co.x, co.z  # Blender (x, -z, y) back to glTF x and y
    j = part.joint
    if callable(j):
        return j(x, y)
    return [(j.replace("{S}", side(x)), 1.0)]


def boot_parts(foot):
    fx, fy, fz = REST[foot]
    at = lambda dx, dy, dz: (fx + dx, fy + dy, fz + dz)
    j = foot
    return [
        Part("cube", (1.0, 0.5, 1.42), at(0, 0.34, 0.06), colour=BOOT, bevel=0.2, bevel_segments=3, joint=j),
        Part("cube", (1.08, 0.16, 1.52), at(0, 0.08, 0.06), colour=SOLE, bevel=0.06, joint=j),
        Part(lathe([(0.45, 0.46, 0.5), (0.95, 0.44, 0.48), (1.0, 0.4, 0.44)], segments=12),
             (1, 1, 1), at(0, 0, -0.18), colour=BOOT, joint=j),
        Part("cube", (0.5, 0.06, 0.1), at(0, 0.6, 0.28), rot=(-25, 0, 0), colour=LACE, joint=j),
        Part("cube", (0.5, 0.06, 0.1), at(0, 0.54, 0.46), rot=(-25, 0, 0), colour=LACE, joint=j),
    ]


def body_parts():
    parts = [
        # Shorts and belt.
        Part("cube", (1.95, 1.0, 1.22), (0, 4.5, 0), colour=PANTS, bevel=0.3, bevel_segments=3, joint="Body"),
        Part("cube", (2.02, 0.24, 1.3), (0, 5.02, 0), colour=BELT, bevel=0.08, joint="Body"),
        Part("cube", (0.42, 0.3, 0.1), (0, 5.02, 0.66), colour=BUCKLE, bevel=0.04, joint="Body"),
        # Torso: a rounded, slightly tapered shirt with a collar and an emblem.
        Part("cube", (2.25, 2.3, 1.4), (0, 6.05, 0), colour=SHIRT, bevel=0.45, bevel_segments=4,
             taper=(1.1, 1.02), joint="Body"),
        Part(lathe([(7.05, 0.48, 0.42), (7.22, 0.44, 0.38)], segments=12), (1, 1, 1), colour=SHIRT_DARK,
             joint="Body"),
        Part(prism(star(0.36, 0.16), 0.08), (1, 1, 1), (0, 6.3, 0.72), colour=BUCKLE, joint="Body", flat=True),
        # Neck and head.
        Part(lathe([(7.1, 0.3), (7.6, 0.3)], segments=10), (1, 1, 1), colour=SKIN, joint=neck_weights),
        Part("sphere", (1.56, 1.66, 1.48), (0, 8.05, 0.03), colour=SKIN, segments=18, joint="Head"),
        Part("sphere", (0.22, 0.38, 0.18), (0.79, 8.0, 0.0), colour=SKIN, segments=10, mirror_x=True,
             joint="Head"),
        Part("sphere", (0.28, 0.26, 0.26), (0, 7.95, 0.78), colour="#e29a6c", segments=10, joint="Head"),
        # Hair: a cap over the top and back, a quiff in front.
        Part("sphere", (1.66, 1.05, 1.58), (0, 8.5, -0.06), colour=HAIR, segments=18, joint="Head"),
        Part("sphere", (0.9, 0.4, 0.6), (0.12, 8.88, 0.42), rot=(20, 0, -12), colour=HAIR, segments=10,
             joint="Head"),
    ]
    # Arms (built on the left, mirrored): short sleeve, forearm, mitten hand with a thumb.
    ax = REST["LeftArm"][0]
    parts += [
        Part("cube", (0.86, 1.15, 0.86), (ax, 6.55, 0), colour=SHIRT, bevel=0.32, bevel_segments=3,
             mirror_x=True, joint=arm_weights),
        Part(lathe([(4.75, 0.25), (5.4, 0.27), (6.0, 0.31), (6.2, 0.31)], segments=10), (1, 1, 1), (ax, 0, 0),
             colour=SKIN, mirror_x=True, joint="{S}Arm"),
        Part("sphere", (0.7, 0.82, 0.6), (ax, 4.42, 0.02), colour=SKIN, segments=12, mirror_x=True,
             joint="{S}Arm"),
        Part("sphere", (0.24, 0.4, 0.24), (ax - 0.3, 4.58, 0.22), rot=(0, 0, 20), colour=SKIN, segments=8,
             mirror_x=True, joint="{S}Arm"),
    ]
    # Legs: one lathed trouser leg per side, straight in the rest pose, bending at hip and knee.
    leg = [(-0.25, 0.47, 0.5), (-0.05, 0.44, 0.46), (0.5, 0.38, 0.4), (1.3, 0.4, 0.42), (1.95, 0.43, 0.45),
           (2.6, 0.46, 0.48), (3.5, 0.5, 0.52), (4.3, 0.52, 0.55), (4.75, 0.5, 0.52)]
    parts.append(Part(lathe(leg, segments=12), (1, 1, 1), (FOOT_X, 0, 0), colour=PANTS, mirror_x=True,
                      joint=lambda x, y: leg_weights(x, y)))
    parts.append(Part(lathe([(-0.32, 0.5, 0.53), (-0.12, 0.5, 0.53)], segments=12), (1, 1, 1), (FOOT_X, 0, 0),
                      colour=PANTS_DARK, mirror_x=True, joint="{S}Knee"))
    parts += boot_parts("LeftFoot") + boot_parts("RightFoot")
    return parts


def star(r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + math.pi * i / n
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


# --- Faces ---------------------------------------------------------------------------------------

HEAD_C, HEAD_R = (0, 8.05, 0.03), (0.78, 0.83, 0.74)


def on_head(x, y, inset=0.03):
    """A point on the head's front surface at (x, y)."""
    u = (x / HEAD_R[0]) ** 2 + ((y - HEAD_C[1]) / HEAD_R[1]) ** 2
    return (x, y, HEAD_C[2] + HEAD_R[2] * math.sqrt(max(0.0, 1 - u)) - inset)


def eyes(scale=1.0, pupil=1.0, look=(0.0, 0.0)):
    parts = []
    for x in (0.3, -0.3):
        p = on_head(x, 8.12)
        parts.append(Part("sphere", (0.34 * scale, 0.42 * scale, 0.16), p, colour=EYE_WHITE, segments=12))
        q = (p[0] + look[0], p[1] + look[1], p[2] + 0.07)
        parts.append(Part("sphere", (0.17 * pupil, 0.21 * pupil, 0.06), q, colour=PUPIL, segments=10))
        parts.append(Part("sphere", (0.06, 0.06, 0.03), (q[0] + 0.04, q[1] + 0.05, q[2] + 0.03), colour=EYE_WHITE,
                          segments=6))
    return parts


def brows(tilt, y=8.44, lift=0.0):
    """tilt > 0 lowers the inner ends (angry), < 0 raises them (sad, scared)."""
    parts = []
    for x in (0.3, -0.3):
        p = on_head(x, y + lift, inset=-0.01)
        rz = tilt if x > 0 else -tilt
        parts.append(Part("cube", (0.36, 0.09, 0.08), p, rot=(0, 0, rz), colour=BROW, bevel=0.03))
    return parts


def mouth_arc(width, bend, y=7.62):
    return [Part(arc_bar(width, bend, 0.07, 0.08), (1, 1, 1), on_head(0, y, inset=0.0), colour=MOUTH)]


def face_parts(mood):
    if mood == "Neutral":
        return eyes() + brows(0) + mouth_arc(0.46, 0.07)
    if mood == "Happy":
        parts = []
        for x in (0.3, -0.3):
            parts.append(Part(arc_bar(0.3, -0.1, 0.07, 0.08), (1, 1, 1), on_head(x, 8.12, inset=-0.01),
                              colour=PUPIL))
            parts.append(Part("cyl", (0.2, 0.2, 0.02), on_head(x * 1.55, 7.8, inset=-0.005), rot=(90, 0, 0),
                              colour=CHEEK, segments=10, flat=True))
        mouth = ellipse(0.3, 0.24, 12, math.pi, 2 * math.pi) + [(0.3, 0.0)]
        p = on_head(0, 7.7, inset=0.0)
        parts.append(Part(prism(mouth, 0.06), (1, 1, 1), p, colour=MOUTH, flat=True))
        parts.append(Part("sphere", (0.26, 0.12, 0.05), (p[0], p[1] - 0.15, p[2] + 0.03), colour=TONGUE, segments=8))
        return parts + brows(-6, lift=0.05)
    if mood == "Angry":
        return eyes(pupil=0.8) + brows(22, lift=-0.04) + mouth_arc(0.42, -0.09, y=7.6)
    if mood == "Sad":
        parts = eyes(look=(0, -0.05)) + brows(-18) + mouth_arc(0.36, -0.08, y=7.58)
        t = on_head(0.34, 7.86, inset=-0.02)
        parts.append(Part(prism(drop(0.05, 0.09), 0.04), (1, 1, 1), t, colour=TEAR, flat=True))
        return parts
    if mood == "Scared":
        o = on_head(0, 7.62, inset=0.0)
        return (eyes(scale=1.15, pupil=0.55) + brows(-12, lift=0.08)
                + [Part(prism(ellipse(0.14, 0.19, 12), 0.06), (1, 1, 1), o, colour=MOUTH, flat=True)])
    raise ValueError(mood)


def drop(r, tip):
    return ellipse(r, r, 10, math.pi * 0.1, math.pi * 0.9 + math.pi) + [(0, tip)]


MOODS = ["Neutral", "Happy", "Angry", "Sad", "Scared"]


# --- Animation -----------------------------------------------------------------------------------

def walk_tracks():
    tracks = {}
    for bone, path in PATH.items():
        rest = REST[bone]
        tr = {}
        if bone.endswith("Foot"):
            py, pz = clip_at(path, "localPosition.y"), clip_at(path, "localPosition.z")
            tr["pos"] = lambda t, py=py, pz=pz, rest=rest: (0, py(t) - rest[1], pz(t) - rest[2])
        elif bone == "Body":
            py, rz = clip_at(path, "localPosition.y"), clip_at(path, "localEulerAngles.z")
            tr["pos"] = lambda t, py=py: (0, py(t), 0)
            tr["rot"] = lambda t, rz=rz: lib.engine_rot(0, 0, rz(t))
        else:
            rx = clip_at(path, "localEulerAngles.x")
            k = LEG_SIGN if "Thigh" in bone or "Knee" in bone else 1.0
            tr["rot"] = lambda t, rx=rx, k=k: lib.engine_rot(k * rx(t), 0, 0)
        tracks[bone] = tr
    return tracks


# Today's clip bends the legs with the opposite sign to the engine's rotations (a positive angle
# about x swings a hanging leg backwards, towards -z): its knees end where the feet are not.
# The bake flips the thigh and knee angles so that ankles meet boots; the level generator's
# clip wants the same flip (gameplay reads only the feet, so no timing changes).
LEG_SIGN = -1.0


def idle_tracks():
    """Standing on the walk's first pose, breathing: Body bobs, arms sway, the head nods."""
    tracks = {}
    for bone in ("LeftThigh", "LeftKnee", "RightThigh", "RightKnee"):
        a = LEG_SIGN * clip_at(PATH[bone], "localEulerAngles.x")(0)
        tracks[bone] = {"rot": lambda t, a=a: lib.engine_rot(a, 0, 0)}
    w = lambda t: math.sin(2 * math.pi * t / 3.0)
    tracks["Body"] = {"pos": lambda t: (0, 0.05 * w(t) - 0.03, 0)}
    tracks["LeftArm"] = {"rot": lambda t: (2 * w(t), 0, 4 + 2 * w(t))}
    tracks["RightArm"] = {"rot": lambda t: (2 * w(t), 0, -4 - 2 * w(t))}
    tracks["Head"] = {"rot": lambda t: (3 * math.sin(2 * math.pi * t / 3.0 + 0.8), 2 * w(t), 0)}
    return tracks


def main():
    lib.reset(seed=26)
    bones = [(b, PARENT[b], REST[b]) for b in
             ("Body", "LeftThigh", "LeftKnee", "RightThigh", "RightKnee", "LeftArm", "RightArm", "Head",
              "LeftFoot", "RightFoot")]
    rig = lib.armature("Giant", bones)
    mesh = lib.merge("GiantMesh", body_parts(), weight_rule)
    lib.skin(mesh, rig)
    for mood in MOODS:
        lib.attach(lib.merge(mood, face_parts(mood)), rig, "Head")
    lib.action(rig, "Walk", 1.5, walk_tracks())
    lib.action(rig, "Idle", 3.0, idle_tracks())
    lib.export(os.path.join(lib.out_dir(), "giant.glb"), animations=True)


main()
