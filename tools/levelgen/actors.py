"""Cars and people: templates with the art models, colliders, behaviour and animation."""
import math

import models
from common import ACTOR_RIM, box, curve, material, obj, shape, write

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
    "fast": ("#c0392b", "#111111", 4.1, 0.66),  # a low sports car that drives FAST_SPEED
}
FAST_SPEED = 5.5     # metres per second, where the car rule drives 3
CYCLIST_SPEED = 4.2  # a bike: narrow and quicker than a car
JOGGER_SPEED = 2.4   # a person running, where the rule walks 1


WHEEL_RADIUS = 0.33  # the car models' wheels (tools/art/README.md)


def car_clips():
    """The wheels' turn: the car models' glTF animation (every wheel one turn forward in a
    second) as the project's clip; the cars' travel sets its pace."""
    models.clip("anim/car_wheels.json", "models/car_sedan.glb", "Wheels")
    write("anim/car.json", {"type": "AnimatorController", "defaultState": "Roll",
                            "states": [{"name": "Roll", "clip": {"asset": "anim/car_wheels.json"}}]})


def rel(parent_scale, pos, size):
    """Local placement of a child under a parent scaled by `parent_scale`."""
    return ([p / s for p, s in zip(pos, parent_scale)], [z / s for z, s in zip(size, parent_scale)])


def car_template(name):
    _, _, length, height = CARS[name] if name in CARS else SPECIAL_CARS[name]
    width = 1.7
    # The model unscaled under the collider's box, its ground (y = 0) at the box's bottom: a
    # visual child, so that a throw can make it hop, tip and turn on its own while the root
    # (the physics body) is pushed as the street's rules say. The bus is the van's model
    # drawn longer and taller (the art has no bus yet).
    # The fast car is the sedan drawn lower and longer, with a stripe and a spoiler.
    model, stretch, extra, pace = name, (1, 1, 1), [], []
    if name == "bus":
        model, stretch = "van", (1, height / CARS["van"][3], length / CARS["van"][2])
    elif name == "fast":
        model, stretch = "sedan", (1.02, 0.82, length / CARS["sedan"][2])
        stripe = material("paint_stripe", "#f7f1e3", "Unlit")
        extra = [box("Stripe", (0, 1.06, 0), (0.34, 0.02, 3.0), stripe, shadows=False),
                 box("Spoiler", (0, 1.02, 1.85), (1.6, 0.06, 0.3), material("car_trim", "#17202a"))]
        pace = [{"type": "Pace", "speed": FAST_SPEED}]
    # The wheels turn with the ground the car covers (its drive and its throws alike).
    body = obj("Body", id="carBody", template="models/car_%s.glb" % model, pos=(0, -height / 2, 0),
               scale=None if stretch == (1, 1, 1) else stretch,
               comps=[{"type": "Animator", "controller": {"asset": "anim/car.json"}, "speed": 0}],
               children=extra or None)
    root = obj("Car", layer="Car", comps=[
        # The box the car is seen by (its entering and leaving the view), as the body box was.
        {"type": "ModelRenderer", "boundsSize": [width, height, length]},
        {"type": "Rigidbody", "mass": 900, "drag": 0.2, "angularDrag": 0.5, "kinematicOnPath": True},
        {"type": "BoxCollider", "size": [width, height, length]},
        {"type": "CarCon"},
        {"type": "TravelSpeed", "animator": {"ref": "carBody", "component": "Animator"}, "axis": [0, 0, -1],
         "distancePerLoop": round(2 * math.pi * WHEEL_RADIUS * stretch[1], 4)},
        {"type": "ImpulseSource", "shape": "Bump", "amplitude": 0.6, "duration": 0.2},
        {"type": "Tumble", "body": {"ref": "carBody", "component": "Transform"}, "hop": 1.1, "tilt": 28,
         "spin": 360, "time": 0.6, "startSound": "TyreSqueal", "landSound": "CarThud",
         "trailFx": {"template": "templates/fx/skid.json"}, "landFx": {"template": "templates/fx/car_dust.json"}},
    ] + pace, children=[body])
    rel_path = "templates/cars/%s.json" % name
    write(rel_path, root)
    return rel_path


def person_clips():
    """The people's walk, run, scared shake and leave: the person models' glTF animations as
    the project's clips; the run adds its root motion. A person's drawn figure sits under
    "Stumble", the node a push tips (Tumble), so that the clips animate the figure and the
    stumble comes on top of them."""
    rig = "models/person_0.glb"  # every person model carries the same animations
    models.clip("anim/person_walk.json", rig, "Walk", "Stumble")
    models.clip("anim/person_leave.json", rig, "Leave", "Stumble")
    models.clip("anim/person_shake.json", rig, "Shake", "Stumble", loop=False)
    models.clip("anim/person_run.json", rig, "Run", "Stumble",
                extra=[{"path": "", "property": "localPosition.z", "curve": curve([(0, 0), (0.5, 1.6)])}])
    # A jogger runs where a person walks (the run without its root motion: its pace moves it);
    # scared, it shakes and runs off as anyone does.
    models.clip("anim/person_jog.json", rig, "Run", "Stumble")
    controller("anim/person.json", "Walk", "anim/person_walk.json", "anim/person_leave.json")
    controller("anim/jogger.json", "Jog", "anim/person_jog.json", "anim/person_jog.json")


def controller(rel, first, walk, leave):
    """A person's states: on its way (`first`), leaving, shaking once scared, then running."""
    write(rel, {
        "type": "AnimatorController", "defaultState": first,
        "parameters": [{"name": "Shake", "type": "Trigger"}, {"name": "isLeave", "type": "Bool"}],
        "states": [
            {"name": first, "clip": {"asset": walk}},
            {"name": "Leave", "clip": {"asset": leave}},
            {"name": "Shake", "clip": {"asset": "anim/person_shake.json"}, "loop": False},
            {"name": "Run", "clip": {"asset": "anim/person_run.json"}},
        ],
        "transitions": [
            {"from": "Any", "to": "Shake", "conditions": [{"mode": "If", "parameter": "Shake"}], "duration": 0.05},
            {"from": first, "to": "Leave", "conditions": [{"mode": "If", "parameter": "isLeave"}], "duration": 0.2},
            {"from": "Shake", "to": "Run", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1},
        ]})


def figure(i, name="Model", bend=None):
    """The i-th person's drawn figure: the joints the clips move (the model's joints, at
    its rest places, turned by `bend`: joint name -> x degrees) and the skinned model of
    person_<i>.glb over them, in the vertex colours of the model with the actors'
    silhouette light. The mesh sits beside the joints (it finds them from its parent)."""
    model_file = "models/person_%d.glb" % i
    bend = bend or {}
    joint = lambda jn, pos: obj(jn, pos=pos, rot=(bend[jn], 0, 0) if jn in bend else None)
    model = obj(name, children=[
        joint("ArmL", (-0.3, 1.42, 0)), joint("ArmR", (0.3, 1.42, 0)),
        joint("LegL", (-0.12, 0.86, 0)), joint("LegR", (0.12, 0.86, 0)),
        joint("Head", models.place(model_file, "Head")),
    ])
    mesh = obj("PersonMesh", comps=[dict(models.skinned(model_file, "PersonMesh"),
                                         sharedMaterial=material("actor_paint", "#ffffff", rim=ACTOR_RIM))])
    return [mesh, model]


def person_template(i, kind="person", pace=None, clips="anim/person.json"):
    """The i-th person; a jogger (`kind`) runs at its own pace with its own clips."""
    # The skinned mesh beside its joints under "Stumble", so that a push tips the drawn
    # figure as a whole.
    stumble = obj("Stumble", id="stumble", children=figure(i))
    root = obj("Person", layer="Enemy", comps=[
        {"type": "Rigidbody", "mass": 70, "drag": 1.0, "angularDrag": 30, "kinematicOnPath": True,
         "pathClearance": 1.0},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "controller": {"asset": clips}},
        {"type": "EnemyCon"},
        {"type": "Tumble", "body": {"ref": "stumble", "component": "Transform"}, "hop": 0.12, "tilt": 32,
         "time": 0.45, "cue": "stumble", "startSound": "Yelp"},
    ] + ([{"type": "Pace", "speed": pace}] if pace else []), children=[stumble])
    rel_path = "templates/people/%s%d.json" % (kind, i)
    write(rel_path, root)
    return rel_path


def jogger_template(i):
    return person_template(i, "jogger", JOGGER_SPEED, "anim/jogger.json")


def cyclist_template(i):
    """A person on a bike, driving a lane as a narrow, quick car does: the rider sits (legs
    bent to the pedals, arms to the bar) over a frame of boxes and two wheels."""
    frame = material("bike_frame", "#d35400")
    tyre = material("bike_tyre", "#1c1c1c")
    parts = [shape("Wheel", "Cylinder", (0, 0.34, z), (0.68, 0.03, 0.68), tyre, rot=(0, 0, 90)) for z in (-0.55, 0.55)]
    parts += [box("Bar", (0, 0.62, 0), (0.06, 0.06, 1.05), frame),
              box("Seat", (0, 0.92, 0.3), (0.16, 0.06, 0.26), tyre),
              box("Post", (0, 0.76, 0.3), (0.05, 0.3, 0.05), frame),
              box("Fork", (0, 0.7, -0.55), (0.05, 0.7, 0.05), frame),
              box("Handlebar", (0, 1.06, -0.5), (0.6, 0.05, 0.05), frame)]
    # The figure faces its +z; the bike rides towards -z (cars drive against their forward).
    rider = obj("Rider", pos=(0, 0.1, 0.2), rot=(0, 180, 0),
                children=figure(i, bend={"LegL": -70, "LegR": -45, "ArmL": -60, "ArmR": -60}))
    # The box is the bike's and the rider's legs: the giant's swinging foot clears a rider's
    # shoulders as it clears a van's roof.
    height, length = 1.1, 1.8
    body = obj("Body", id="carBody", pos=(0, -height / 2, 0), children=parts + [rider])
    root = obj("Cyclist", layer="Car", comps=[
        {"type": "ModelRenderer", "boundsSize": [0.7, height, length]},
        {"type": "Rigidbody", "mass": 90, "drag": 0.2, "angularDrag": 0.5, "kinematicOnPath": True},
        {"type": "BoxCollider", "size": [0.7, height, length]},
        {"type": "CarCon"},
        {"type": "Pace", "speed": CYCLIST_SPEED},
        {"type": "Tumble", "body": {"ref": "carBody", "component": "Transform"}, "hop": 0.6, "tilt": 40,
         "spin": 180, "time": 0.5, "startSound": "Yelp"},
    ], children=[body])
    rel_path = "templates/cars/cyclist%d.json" % i
    write(rel_path, root)
    return rel_path
