"""Cars and people: templates with the art models, colliders, behaviour and animation."""
import math

import models
from common import ACTOR_RIM, curve, material, obj, write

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
    model, stretch = (name, (1, 1, 1)) if name in CARS else ("van", (1, height / CARS["van"][3], length / CARS["van"][2]))
    # The wheels turn with the ground the car covers (its drive and its throws alike).
    body = obj("Body", id="carBody", template="models/car_%s.glb" % model, pos=(0, -height / 2, 0),
               scale=None if name in CARS else stretch,
               comps=[{"type": "Animator", "controller": {"asset": "anim/car.json"}, "speed": 0}])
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
    ], children=[body])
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


def person_template(i):
    """The i-th person: the joints the clips move (the model's joints, at its rest places)
    and the skinned model of person_<i>.glb over them, in the vertex colours of the model
    with the actors' silhouette light."""
    model_file = "models/person_%d.glb" % i
    joint = lambda name, pos: obj(name, pos=pos)
    model = obj("Model", children=[
        joint("ArmL", (-0.3, 1.42, 0)), joint("ArmR", (0.3, 1.42, 0)),
        joint("LegL", (-0.12, 0.86, 0)), joint("LegR", (0.12, 0.86, 0)),
        joint("Head", models.place(model_file, "Head")),
    ])
    # The skinned mesh beside its joints under "Stumble" (it finds them from its parent), so
    # that a push tips the drawn figure as a whole.
    mesh = obj("PersonMesh", comps=[dict(models.skinned(model_file, "PersonMesh"),
                                         sharedMaterial=material("actor_paint", "#ffffff", rim=ACTOR_RIM))])
    stumble = obj("Stumble", id="stumble", children=[mesh, model])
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
