"""Cars and people: templates with bodies, colliders, behaviour and animation."""
import math

from common import ACTOR_RIM, box, curve, material, mesh, obj, shape, write

CARS = {
    # name: (body colour, cabin colour, length, height)
    "sedan": ("#c8372d", "#2c3e50", 3.9, 0.75),
    "taxi": ("#f2c230", "#333333", 4.1, 0.75),
    "van": ("#e8e8e8", "#546e7a", 4.6, 1.25),
    "compact": ("#2e86c1", "#1b2631", 3.3, 0.7),
}
# Cars that drive only the lanes a level gives them, not in the common mix.
SPECIAL_CARS = {
    "bus": ("#27ae60", "#1b2631", 6.2, 1.45),  # long: a lane it drives stays covered longer
}


def rel(parent_scale, pos, size):
    """Local placement of a child under a parent scaled by `parent_scale`."""
    return ([p / s for p, s in zip(pos, parent_scale)], [z / s for z, s in zip(size, parent_scale)])


def car_template(name):
    body_c, cabin_c, length, height = CARS[name] if name in CARS else SPECIAL_CARS[name]
    body = material("car_" + name, body_c, rim=ACTOR_RIM)
    cabin = material("car_glass", "#22313f", rim=ACTOR_RIM)
    tyre = material("car_tyre", "#151515")
    light = material("car_light", "#fff5c0", "Unlit")
    width = 1.7
    ps = (width, height, length)  # the root is the body box itself
    kids = []
    cab_len = length * {"van": 0.75, "bus": 0.92}.get(name, 0.5)
    p, s = rel(ps, (0, height / 2 + 0.3, -0.1 * length), (width * 0.88, 0.62, cab_len))
    kids.append(obj("Cabin", pos=p, scale=s, comps=[mesh("Cube", cabin)]))
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        p, s = rel(ps, (x * width / 2, -height / 2 + 0.05, z * length * 0.32), (0.7, 0.28, 0.7))
        # Turned 90 degrees about z under a non-uniformly scaled parent: axis along x.
        kids.append(obj("Wheel%d" % i, pos=p, rot=(0, 0, 90), scale=[0.7 / height, 0.14 / width, 0.7 / length],
                        comps=[mesh("Cylinder", tyre)]))
    for x in (-1, 1):
        p, s = rel(ps, (x * width * 0.33, 0.05, length / 2), (0.35, 0.18, 0.05))
        kids.append(obj("Lamp", pos=p, scale=s, comps=[mesh("Cube", light)]))
    if name == "taxi":
        p, s = rel(ps, (0, height / 2 + 0.7, -0.1 * length), (0.6, 0.2, 0.3))
        kids.append(obj("Sign", pos=p, scale=s, comps=[mesh("Cube", material("taxi_sign", "#ffffff", "Unlit"))]))
    # The body is a visual child, so that a throw can make it hop, tip and turn on its own
    # while the root (the physics body) is pushed as the street's rules say.
    shell = obj("Body", id="carBody", scale=ps, comps=[mesh("Cube", body), {"type": "VisibilityRelay"}],
                children=kids)
    root = obj("Car", layer="Car", comps=[
        {"type": "Rigidbody", "mass": 900, "drag": 0.2, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [width, height, length]},
        {"type": "CarCon"},
        {"type": "ImpulseSource", "shape": "Bump", "amplitude": 0.6, "duration": 0.2},
        {"type": "Tumble", "body": {"ref": "carBody", "component": "Transform"}, "hop": 1.1, "tilt": 28,
         "spin": 360, "time": 0.6, "startSound": "TyreSqueal", "landSound": "CarThud",
         "trailFx": {"template": "templates/fx/skid.json"}, "landFx": {"template": "templates/fx/car_dust.json"}},
    ], children=[shell])
    rel_path = "templates/cars/%s.json" % name
    write(rel_path, root)
    return rel_path


# A person's drawn figure sits under "Stumble", the node a push tips (Tumble), so that the
# clips animate the figure and the stumble comes on top of them.
MODEL = "Stumble/Model"


def person_clips():
    def legs(period, amp, steps=16):
        t = [i / steps * period for i in range(steps + 1)]
        left = [(x, amp * math.sin(2 * math.pi * x / period)) for x in t]
        right = [(x, -amp * math.sin(2 * math.pi * x / period)) for x in t]
        arms = [(x, -0.8 * amp * math.sin(2 * math.pi * x / period)) for x in t]
        bob = [(x, 0.04 * math.cos(4 * math.pi * x / period)) for x in t]
        return [
            {"path": MODEL + "/LegL", "property": "localEulerAngles.x", "curve": curve(left)},
            {"path": MODEL + "/LegR", "property": "localEulerAngles.x", "curve": curve(right)},
            {"path": MODEL + "/ArmL", "property": "localEulerAngles.x", "curve": curve(arms)},
            {"path": MODEL + "/ArmR", "property": "localEulerAngles.x", "curve": curve([(a, -b) for a, b in arms])},
            {"path": MODEL, "property": "localPosition.y", "curve": curve(bob)},
        ]

    write("anim/person_walk.json", {"type": "AnimationClip", "length": 0.9, "loop": True, "curves": legs(0.9, 28)})
    write("anim/person_leave.json", {"type": "AnimationClip", "length": 1.3, "loop": True, "curves": legs(1.3, 18)})
    shake_t = [i / 20 for i in range(21)]
    shake = [
        {"path": MODEL, "property": "localEulerAngles.z", "curve": curve([(t, 9 * math.sin(2 * math.pi * 6 * t)) for t in shake_t])},
        {"path": MODEL + "/ArmL", "property": "localEulerAngles.z", "curve": curve([(0, 0), (0.15, -150), (1.0, -150)])},
        {"path": MODEL + "/ArmR", "property": "localEulerAngles.z", "curve": curve([(0, 0), (0.15, 150), (1.0, 150)])},
    ]
    write("anim/person_shake.json", {"type": "AnimationClip", "length": 1.0, "loop": False, "curves": shake})
    run = legs(0.5, 45) + [{"path": "", "property": "localPosition.z", "curve": curve([(0, 0), (0.5, 1.6)])}]
    write("anim/person_run.json", {"type": "AnimationClip", "length": 0.5, "loop": True, "curves": run})
    write("anim/person.json", {
        "type": "AnimatorController", "defaultState": "Walk",
        "parameters": [{"name": "Shake", "type": "Trigger"}, {"name": "isLeave", "type": "Bool"}],
        "states": [
            {"name": "Walk", "clip": {"asset": "anim/person_walk.json"}},
            {"name": "Leave", "clip": {"asset": "anim/person_leave.json"}},
            {"name": "Shake", "clip": {"asset": "anim/person_shake.json"}, "loop": False},
            {"name": "Run", "clip": {"asset": "anim/person_run.json"}},
        ],
        "transitions": [
            {"from": "Any", "to": "Shake", "conditions": [{"mode": "If", "parameter": "Shake"}], "duration": 0.05},
            {"from": "Walk", "to": "Leave", "conditions": [{"mode": "If", "parameter": "isLeave"}], "duration": 0.2},
            {"from": "Shake", "to": "Run", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1},
        ]})


SHIRTS = ["#d35400", "#8e44ad", "#16a085", "#c0392b", "#2980b9", "#f39c12"]


def person_template(i):
    skin = material("person_skin%d" % (i % 3), ["#f1c27d", "#c68642", "#8d5524"][i % 3], rim=ACTOR_RIM)
    shirt = material("person_shirt%d" % i, SHIRTS[i % len(SHIRTS)], rim=ACTOR_RIM)
    pants = material("person_pants", "#34495e", rim=ACTOR_RIM)
    hair = material("person_hair", "#2d1e12", rim=ACTOR_RIM)
    limb = lambda name, pos, size, mat: obj(name, pos=pos, children=[box("Mesh", (0, -size[1] / 2, 0), size, mat)])
    model = obj("Model", children=[
        box("Torso", (0, 1.15, 0), (0.46, 0.6, 0.28), shirt),
        shape("Head", "Sphere", (0, 1.62, 0), (0.3, 0.32, 0.3), skin),
        box("Hair", (0, 1.76, -0.03), (0.3, 0.1, 0.3), hair),
        limb("ArmL", (-0.3, 1.42, 0), (0.13, 0.6, 0.13), shirt),
        limb("ArmR", (0.3, 1.42, 0), (0.13, 0.6, 0.13), shirt),
        limb("LegL", (-0.12, 0.86, 0), (0.17, 0.86, 0.18), pants),
        limb("LegR", (0.12, 0.86, 0), (0.17, 0.86, 0.18), pants),
    ])
    stumble = obj("Stumble", id="stumble", children=[model])
    root = obj("Person", layer="Enemy", comps=[
        {"type": "Rigidbody", "mass": 70, "drag": 1.0, "angularDrag": 30},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "controller": {"asset": "anim/person.json"}},
        {"type": "EnemyCon"},
        {"type": "Tumble", "body": {"ref": "stumble", "component": "Transform"}, "hop": 0.12, "tilt": 32,
         "time": 0.45, "cue": "stumble", "startSound": "Yelp"},
    ], children=[stumble])
    rel_path = "templates/people/person%d.json" % i
    write(rel_path, root)
    return rel_path
