"""The giant: a figure of several parts about 8 m tall, its walk clip with root motion and
footfall events, and its controller. The legs are posed by two-link inverse kinematics from
the foot paths, so the boots (the trigger feet) and the drawn legs agree."""
import math

from common import box, curve, material, mesh, obj, shape, write

STRIDE = 3.6       # metres per step
CYCLE = 1.5        # seconds per two steps
LIFT = 2.3         # highest point of a swinging foot, metres
HIP = 4.3          # hip height above the sole
THIGH = 2.35
SHIN = 2.35
FOOT_X = 0.62
PHASE0 = 0.02      # the clip starts just after the left foot lifted
SAMPLES = 28


def foot_path(u):
    """Foot (z, y) in the giant's frame at gait phase u in [0, 1); the foot swings in
    [0, 0.5) and stands in [0.5, 1), landing at 0.5."""
    u %= 1.0
    if u < 0.5:
        s = u / 0.5
        ease = 0.5 - 0.5 * math.cos(math.pi * s)
        return -STRIDE / 2 + STRIDE * ease, LIFT * math.sin(math.pi * s) ** 1.2
    s = (u - 0.5) / 0.5
    return STRIDE / 2 - STRIDE * s, 0.0


def leg_angles(z, y):
    """Thigh and knee angles (degrees about x) putting the ankle at (z, y)."""
    dz, dy = z, y + 0.35 - HIP  # ankle a little above the sole
    d = min(math.hypot(dz, dy), THIGH + SHIN - 1e-3)
    phi = math.atan2(-dz, -dy)
    alpha = math.acos(max(-1.0, min(1.0, (THIGH ** 2 + d * d - SHIN ** 2) / (2 * THIGH * d))))
    a = phi - alpha  # knee forward
    kz, ky = -THIGH * math.sin(a), -THIGH * math.cos(a)
    c = math.atan2(-(dz - kz), -(dy - ky))
    # Rotation about x: positive angles swing the leg backwards.
    return -math.degrees(a), -math.degrees(c - a)


def landing(k):
    """World z of the k-th footfall of a giant starting at z 0 (k = 0 is the left foot)."""
    return STRIDE * (1.5 - 2 * PHASE0 + k)


def walk_clip():
    curves = []
    times = [i / SAMPLES * CYCLE for i in range(SAMPLES + 1)]
    for side, offset in (("Left", 0.0), ("Right", 0.5)):
        zs, ys, thighs, knees = [], [], [], []
        for t in times:
            u = t / CYCLE + PHASE0 + offset
            z, y = foot_path(u)
            a, b = leg_angles(z, y)
            zs.append((t, z)), ys.append((t, y)), thighs.append((t, a)), knees.append((t, b))
        foot = side + "Foot"
        curves += [
            {"path": foot, "property": "localPosition.z", "curve": curve(zs)},
            {"path": foot, "property": "localPosition.y", "curve": curve(ys)},
            {"path": "Body/" + side + "Thigh", "property": "localEulerAngles.x", "curve": curve(thighs)},
            {"path": "Body/" + side + "Thigh/Knee", "property": "localEulerAngles.x", "curve": curve(knees)},
        ]
        arm = [(t, 22 * math.sin(2 * math.pi * (t / CYCLE + PHASE0 + offset))) for t in times]
        curves.append({"path": "Body/" + ("Right" if side == "Left" else "Left") + "Arm",
                       "property": "localEulerAngles.x", "curve": curve(arm)})
    bob = [(t, 0.12 * math.cos(4 * math.pi * (t / CYCLE + PHASE0))) for t in times]
    curves.append({"path": "Body", "property": "localPosition.y", "curve": curve(bob)})
    sway = [(t, 3 * math.sin(2 * math.pi * (t / CYCLE + PHASE0))) for t in times]
    curves.append({"path": "Body", "property": "localEulerAngles.z", "curve": curve(sway)})
    # Root motion: two strides per cycle along +z.
    curves.append({"path": "", "property": "localPosition.z",
                   "curve": curve([(0, 0), (CYCLE, 2 * STRIDE)])})
    events = [{"time": round((0.5 - PHASE0) * CYCLE, 4), "functionName": "ZhenDongCharacater"},
              {"time": round((1.0 - PHASE0) * CYCLE, 4), "functionName": "ZhenDongCharacater"}]
    write("anim/giant_walk.json", {"type": "AnimationClip", "length": CYCLE, "loop": True,
                                   "curves": curves, "events": events})
    write("anim/giant.json", {"type": "AnimatorController", "defaultState": "Walk",
                              "states": [{"name": "Walk", "clip": {"asset": "anim/giant_walk.json"},
                                          "speed": 1, "loop": True}]})


def leg(side, x, mats):
    skin, pants, boot = mats
    knee = obj("Knee", pos=(0, -THIGH, 0), children=[
        box("Shin", (0, -SHIN / 2, 0), (0.85, SHIN, 0.85), pants)])
    return obj(side + "Thigh", pos=(x, HIP, 0), children=[
        box("ThighMesh", (0, -THIGH / 2, 0), (1.0, THIGH + 0.2, 1.0), pants), knee])


def foot(side, x, tag, fx):
    z, y = foot_path(PHASE0 + (0.0 if side == "Left" else 0.5))
    boot = material("giant_boot", "#3b2a22")
    return obj(side + "Foot", pos=(x, y, z), tag=tag, layer="Foot", comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 0], "size": [1.1, 0.6, 1.4]},
        {"type": "TriggerEnemy", "fx_carBloom": {"template": fx["carBloom"]},
         "fx_carFire": {"template": fx["carFire"]}, "fx_enemyBloom": {"template": fx["enemyBloom"]}},
    ], children=[box("Boot", (0, 0.3, -0.05), (1.05, 0.6, 1.3), boot),
                 box("Toe", (0, 0.18, 0.62), (0.95, 0.36, 0.3), boot)])


# The ring's two forms: safe is a thin sky-blue circle; unsafe a thick amber circle with a
# cross inside, so that form tells them apart as well as colour (blue against amber stays
# apart for colour-blind players too).
SAFE = [0.35, 0.8, 1.0, 1.0]
UNSAFE = [1.0, 0.55, 0.05, 1.0]


def landing_ring():
    """Where the foot in the air comes down: a mark over a soft shadow, both 1 m in radius
    (the landing mark scales them as the foot descends, shows the safe or the unsafe form,
    tints and pulses it)."""
    flat = lambda name, oid, tex, size, color, active=True: obj(name, id=oid, pos=(0, 0.0, 0), rot=(90, 0, 0),
                                                               active=active, comps=[
        {"type": "SpriteRenderer", "sprite": {"asset": tex}, "size": size, "color": color, "castShadows": False}])
    shadow = flat("Shadow", None, "textures/dot.json", [2.4, 2.4], [0.05, 0.05, 0.1, 0.6])
    shadow["position"] = [0, -0.02, 0]
    del shadow["id"]
    return obj("LandingRing", id="landingRing", children=[
        shadow, flat("Safe", "landingSafe", "textures/ring_safe.json", [2.2, 2.2], SAFE),
        flat("Unsafe", "landingUnsafe", "textures/ring_unsafe.json", [3.0, 3.0], UNSAFE, active=False)])


def giant_template(fx):
    skin = material("giant_skin", "#e0a878")
    shirt = material("giant_shirt", "#2f7d4f")
    pants = material("giant_pants", "#33415c")
    hair = material("giant_hair", "#2b1d14")
    eye = material("giant_eye", "#101010", "Unlit")
    belt = material("giant_belt", "#1d1d1d")
    arm = lambda side, x: obj(side + "Arm", pos=(x, 7.0, 0), children=[
        box("Sleeve", (0, -0.55, 0), (0.75, 1.2, 0.75), shirt),
        box("Forearm", (0, -1.75, 0), (0.6, 1.4, 0.6), skin),
        shape("Hand", "Sphere", (0, -2.6, 0), (0.7, 0.7, 0.7), skin)])
    body = obj("Body", id="giantBody", children=[
        box("Pelvis", (0, HIP + 0.1, 0), (1.9, 0.8, 1.1), pants),
        box("Belt", (0, HIP + 0.55, 0), (1.95, 0.2, 1.15), belt),
        box("Torso", (0, 5.95, 0), (2.3, 2.3, 1.3), shirt),
        box("Neck", (0, 7.25, 0), (0.6, 0.4, 0.6), skin),
        shape("Head", "Sphere", (0, 7.95, 0), (1.35, 1.45, 1.35), skin),
        box("Hair", (0, 8.5, -0.1), (1.3, 0.45, 1.25), hair),
        shape("EyeL", "Sphere", (-0.28, 8.05, 0.62), (0.18, 0.22, 0.1), eye),
        shape("EyeR", "Sphere", (0.28, 8.05, 0.62), (0.18, 0.22, 0.1), eye),
        arm("Left", -1.5), arm("Right", 1.5),
        leg("Left", -FOOT_X, (skin, pants, None)), leg("Right", FOOT_X, (skin, pants, None))])
    root = obj("Giant", pos=(0, 0, 0), tag="Player", comps=[
        {"type": "Animator", "controller": {"asset": "anim/giant.json"}, "applyRootMotion": True, "speed": 0},
        {"type": "PlayerCon", "fx_Bloom": {"template": fx["footprint"]}},
        {"type": "LandingMark", "ring": {"ref": "landingRing", "component": "Transform"}, "radius": 1.35,
         "safeMark": {"ref": "landingSafe", "component": "SpriteRenderer"},
         "unsafeMark": {"ref": "landingUnsafe", "component": "SpriteRenderer"}},
        {"type": "StepForecast"},
        # Drawn see-through where the body would hide the ring or a car or a person.
        {"type": "GiantSeeThrough", "body": {"ref": "giantBody", "component": "Transform"}},
    ], children=[body, foot("Left", -FOOT_X, "LeftPoint", fx), foot("Right", FOOT_X, "RightPoint", fx),
                 landing_ring()])
    write("templates/giant.json", root)
    return "templates/giant.json"
