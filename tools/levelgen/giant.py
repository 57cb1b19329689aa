"""The giant: the skinned figure of models/giant.glb, about 8.7 m tall, its walk clip with
root motion and footfall events, and its controller. Its joints are this template's objects
(the model's joint names and rest places are these): the walk clip poses them, and the
skinned mesh follows. The legs are posed by two-link inverse kinematics from the foot paths,
so the boots (the trigger feet) and the drawn legs agree."""
import math

import models
import rewards
from common import curve, obj, write

MODEL = "models/giant.glb"

STRIDE = 3.6       # metres per step
CYCLE = 1.5        # seconds per two steps
LIFT = 2.3         # highest point of a swinging foot, metres
HIP = 4.3          # hip height above the sole
THIGH = 2.35
SHIN = 2.35
FOOT_X = 0.62
PHASE0 = 0.02      # the clip starts just after the left foot lifted
SAMPLES = 28
MOODS = ("Neutral", "Happy", "Angry", "Sad", "Scared")  # the face meshes of the model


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
    return math.degrees(a), math.degrees(c - a)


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


def leg(side, x):
    return obj(side + "Thigh", pos=(x, HIP, 0), children=[obj("Knee", pos=(0, -THIGH, 0))])


def foot(side, x, tag, fx):
    z, y = foot_path(PHASE0 + (0.0 if side == "Left" else 0.5))
    return obj(side + "Foot", pos=(x, y, z), tag=tag, layer="Foot", comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 0], "size": [1.1, 0.6, 1.4]},
        {"type": "TriggerEnemy", "fx_carBloom": {"template": fx["carBloom"]},
         "fx_carFire": {"template": fx["carFire"]}, "fx_enemyBloom": {"template": fx["enemyBloom"]}},
    ])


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


def idle_clip():
    """The title's giant breathes, sways his arms and nods: the model's Idle animation as the
    project's clip (legs held as the walk's first pose; no root motion, no events)."""
    models.clip("anim/giant_idle.json", MODEL, "Idle")
    write("anim/giant_title.json", {"type": "AnimatorController", "defaultState": "Idle",
                                    "states": [{"name": "Idle", "clip": {"asset": "anim/giant_idle.json"}}]})


def figure():
    """The drawn giant: the skinned mesh, the joints its clips pose (the model's, at their
    rest places) and one face per mood, the walk's drawn (GiantMood switches them)."""
    arm = lambda side, x: obj(side + "Arm", pos=(x, 7.0, 0))
    faces = []
    for mood in MOODS:
        f = models.rigid(mood, MODEL, mood, pos=models.place(MODEL, mood))
        if mood != "Neutral":
            f["components"][0]["enabled"] = False
        faces.append(f)
    face = obj("Face", id="giantFace", children=faces)
    body = obj("Body", id="giantBody", children=[
        arm("Left", -1.5), arm("Right", 1.5),
        leg("Left", -FOOT_X), leg("Right", FOOT_X),
        obj("Head", pos=models.place(MODEL, "Head"), children=[face])])
    return obj("GiantMesh", id="giantMesh", comps=[models.skinned(MODEL, "GiantMesh")]), body


def mood_component(rest="Neutral"):
    return {"type": "GiantMood", "face": {"ref": "giantFace", "component": "Transform"}, "restMood": rest}


def outfit():
    """The outfit the stars have unlocked and the title chose, worn by the skinned mesh."""
    return rewards.outfit_component([{"ref": "giantMesh", "component": "SkinnedMeshRenderer"}])


def giant_template(fx):
    mesh, body = figure()
    root = obj("Giant", pos=(0, 0, 0), tag="Player", comps=[
        {"type": "Animator", "controller": {"asset": "anim/giant.json"}, "applyRootMotion": True, "speed": 0},
        {"type": "PlayerCon", "fx_Bloom": {"template": fx["footprint"]}},
        {"type": "LandingMark", "ring": {"ref": "landingRing", "component": "Transform"}, "radius": 1.35,
         "safeMark": {"ref": "landingSafe", "component": "SpriteRenderer"},
         "unsafeMark": {"ref": "landingUnsafe", "component": "SpriteRenderer"}},
        {"type": "StepForecast"},
        mood_component(),
        # Drawn see-through where the body would hide the ring or a car or a person.
        {"type": "GiantSeeThrough", "body": {"ref": "giantBody", "component": "Transform"},
         "renderers": [{"ref": "giantMesh", "component": "SkinnedMeshRenderer"}]},
        outfit(),
    ], children=[mesh, body, foot("Left", -FOOT_X, "LeftPoint", fx), foot("Right", FOOT_X, "RightPoint", fx),
                 landing_ring()])
    write("templates/giant.json", root)
    return "templates/giant.json"


def title_template():
    """The title's giant: the same figure standing at ease, smiling, with nothing to walk or
    stomp with (his feet are plain joints)."""
    mesh, body = figure()
    feet = []
    for side, x, offset in (("Left", -FOOT_X, 0.0), ("Right", FOOT_X, 0.5)):
        z, y = foot_path(PHASE0 + offset)
        feet.append(obj(side + "Foot", pos=(x, y, z)))
    root = obj("Giant", comps=[{"type": "Animator", "controller": {"asset": "anim/giant_title.json"}},
                               mood_component("Happy"), outfit()], children=[mesh, body] + feet)
    write("templates/giant_title.json", root)
    return "templates/giant_title.json"
