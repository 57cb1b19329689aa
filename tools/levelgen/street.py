"""One level: the avenue along +z the giant walks down, cross streets with car lanes along x,
crosswalks with people, buildings, street furniture, the finish, cameras and light."""
import random

import flatmesh
import models
from common import box, material, obj

AVENUE = 6.0      # half width of the road the giant walks on
WALK = 3.0        # sidewalk width
CROSS = 4.5       # half width of a cross street
X_MIN, X_MAX = -30.0, 12.0


def ground(length):
    asphalt = material("asphalt", "#3d4145")
    walk = material("sidewalk", "#9c9a94")
    grass = material("grass", "#5b8c3a")
    start, end = -25.0, length + 40.0
    mid, span = (start + end) / 2, end - start
    kids = [
        box("Road", (0, -0.05, mid), (2 * AVENUE, 0.1, span), asphalt, shadows=False),
        box("WalkL", (-AVENUE - WALK / 2, 0.0, mid), (WALK, 0.2, span), walk, shadows=False),
        box("WalkR", (AVENUE + WALK / 2, 0.0, mid), (WALK, 0.2, span), walk, shadows=False),
        box("Lawn", (-10, -0.12, mid), (80, 0.1, span), grass, shadows=False),
    ]
    collider = obj("GroundCollider", pos=(0, -0.5, mid), layer="Ground",
                   comps=[{"type": "BoxCollider", "size": [120, 1, span]}])
    return obj("Ground", children=kids + [collider])


def band(street):
    """The z extent of a cross street: its lanes plus a shoulder on each side."""
    zs = [lane[0] for lane in street["lanes"]]
    return min(zs) - 1.6, max(zs) + 1.6


def clear_of(z, streets, pad):
    return all(z < band(st)[0] - pad or z > band(st)[1] + pad for st in streets)


WHITE_PAINT = "#eeeeee"


def lane_marks(streets, length, name):
    """The road markings; the short ones (dashes, crosswalk stripes) are one merged mesh per
    scene (markings/<name>.glb), the long lines boxes (cut into slices when drawn)."""
    yellow = material("paint_yellow", "#e9c600", "Unlit")
    asphalt = material("asphalt", "#3d4145")
    kids = []
    paint = []  # (x, top y, z, size x, size z, colour), as the boxes' top faces were
    z = -20.0
    while z < length + 35:
        if clear_of(z, streets, 1.5):
            paint.append((0, 0.02, z, 0.18, 2.0, WHITE_PAINT))
        z += 4.0
    for st in streets:
        z0, z1 = band(st)
        mid = (z0 + z1) / 2
        kids.append(box("CrossRoad", ((X_MIN + X_MAX) / 2 - 4, -0.04, mid), (X_MAX - X_MIN + 20, 0.1, z1 - z0), asphalt,
                        shadows=False))
        lanes = sorted(lane[0] for lane in st["lanes"])
        for a, b in zip(lanes, lanes[1:]):
            kids.append(box("CenterLine", ((X_MIN + X_MAX) / 2 - 4, 0.015, (a + b) / 2), (X_MAX - X_MIN + 20, 0.02, 0.2),
                            yellow, shadows=False))
        for zc in crosswalks(st):
            for i in range(9):
                paint.append((-AVENUE + 0.7 + i * 1.32, 0.022, zc, 0.75, 2.2, WHITE_PAINT))
    kids.append(obj("Paint", comps=[flatmesh.write_quads("markings/%s.glb" % name, paint)]))
    return obj("Markings", children=kids)


def crosswalks(street):
    if "crossings" in street:
        return [c[0] for c in street["crossings"]]
    z0, z1 = band(street)
    return [z0 - 1.3, z1 + 1.3]


BUILDING_KINDS = ("shop", "flats", "office")
GROUND_STOREY, STOREY, ROOF = 3.5, 3.0, 1.2  # the model pieces' heights


def building(n, h, d, w, side):
    """The n-th building of a side: model storeys stacked to about `h` metres, the footprint
    scaled to d (across the street) by w - 0.6 (along it), the facade towards the avenue."""
    kind = BUILDING_KINDS[n % len(BUILDING_KINDS)]
    floors = max(0, round((h - GROUND_STOREY - ROOF) / STOREY))
    sy = h / (GROUND_STOREY + floors * STOREY + ROOF)
    # The pieces' +z facade faces the avenue: a quarter turn, so the model's x runs along z.
    scale = ((w - 0.6) / 10.0, sy, d / 10.0)
    piece = lambda name, file, y: models.rigid(name, "models/building_%s_%s.glb" % (kind, file), name,
                                               pos=(0, y, 0), scale=scale)
    parts = [piece("Ground", "ground", 0)]
    parts += [piece("Floor", "floor", (GROUND_STOREY + STOREY * k) * sy) for k in range(floors)]
    parts.append(piece("Roof", "roof", (GROUND_STOREY + STOREY * floors) * sy))
    return parts


def buildings(length, streets, rng):
    kids = []
    for side in (-1, 1):
        z = -22.0
        n = 0
        while z < length + 35:
            w = rng.uniform(7, 12)
            zc = z + w / 2
            if all(zc + w / 2 < band(st)[0] - 3 or zc - w / 2 > band(st)[1] + 3 for st in streets):
                h = rng.uniform(9, 26)
                d = rng.uniform(8, 12)
                x = side * (AVENUE + WALK + 0.6 + d / 2)
                kids.append(obj("Building", pos=(x, 0, zc), rot=(0, -90 * side, 0),
                                children=building(n, h, d, w, side)))
                n += 1
            z += w
    return obj("Buildings", children=kids)


PROPS = (("Bench", "prop_bench"), ("Bin", "prop_bin"), ("Hydrant", "prop_hydrant"), ("Bollard", "prop_bollard"))


def props(i, side, z):
    """A piece of street furniture beside the i-th lamp or tree (drawn only: no collider, no
    random number, so the level plays as it did). Benches face the road."""
    name, file = PROPS[(i + (side > 0)) % len(PROPS)]
    at = (side * (AVENUE + WALK - 0.7), 0, z + 3.0)
    return [obj(name, pos=at, rot=(0, -90 * side, 0), children=[models.rigid(name, "models/%s.glb" % file, name)])]


def traffic_lights(streets):
    """A traffic light at each corner of the avenue before a cross street, facing the giant."""
    kids = []
    for st in streets:
        z0 = band(st)[0] - 3.0
        for side in (-1, 1):
            # The post and its three lights: the model file's hierarchy.
            kids.append(obj("TrafficLight", template="models/prop_traffic_light.glb",
                            pos=(side * (AVENUE + 0.4), 0, z0), rot=(0, 180, 0)))
    return kids


def furniture(length, streets, rng):
    kids = []
    z = -10.0
    i = 0
    while z < length + 30:
        if clear_of(z, streets, 3.5):
            for side in (-1, 1):
                x = side * (AVENUE + 0.5)
                if i % 2 == 0:
                    # The model's arm reaches towards -x: turned round on the left kerb, it
                    # reaches over the road from both.
                    kids.append(obj("Lamp", pos=(x, 0, z), rot=(0, 180 if side < 0 else 0, 0),
                                    children=[models.rigid("Post", "models/prop_lamp.glb", "Lamp")]))
                else:
                    s = rng.uniform(0.9, 1.3)
                    kids.append(obj("Tree", pos=(x + side * 1.6, 0, z), children=[
                        models.rigid("Crown", "models/prop_tree.glb", "Tree", scale=(s, s, s))]))
                kids += props(i, side, z)
        z += 9.0
        i += 1
    return obj("Furniture", children=kids + traffic_lights(streets))


def finish_line(length):
    checks = []
    for row in range(2):
        for i in range(12):
            checks.append((-AVENUE + 0.5 + i, 0.035, row - 0.5, 1.0, 1.0, "#111111" if (i + row) % 2 else "#f5f5f5"))
    tiles = [obj("Checks", comps=[flatmesh.write_quads("markings/finish.glb", checks)])]
    # The gate: posts either side of the avenue and the banner over it.
    tiles.append(models.rigid("Gate", "models/gate.glb", "Gate"))
    return tiles


def car_spawners(streets, car_templates, special=None):
    """A spawner per lane: eastbound lanes start beyond the left end of the street,
    westbound ones just inside the right end. A lane whose timing names a special car
    (`"only": "bus"`) sends only that one, from `special` (name -> template)."""
    common = [{"template": t} for t in car_templates]
    kids = []
    for st in streets:
        for lane in st["lanes"]:
            z, east = lane[0], lane[1]
            timing = dict(lane[2]) if len(lane) > 2 else {}  # the level's traffic for this lane
            on_walk = timing.pop("onWalk", False)
            only = timing.pop("only", None)
            cars = [{"template": special[only]}] if only else common
            pos, rot = ((-24, 1.0, z), (0, 90, 0)) if east else ((9.5, 1.0, z), (0, -90, 0))
            comps = [{"type": "BoxCollider", "isTrigger": True, "size": [2, 1, 1]},
                     dict({"type": "CreatNpc", "isCreatCharacter": False, "Car": cars}, **timing)]
            extra = {}
            if on_walk:
                # A lesson lane: its spawner waits for the giant's first step.
                sid = extra["id"] = "lessonSpawner%d" % len(kids)
                comps[1]["enabled"] = False
                comps.append({"type": "StartOnWalk", "spawner": {"ref": sid, "component": "CreatNpc"}})
            kids.append(obj("CarSpawner", pos=pos, rot=rot, comps=comps, **extra))
    return kids


def people_spawners(streets, people):
    kids = []
    for k, st in enumerate(streets):
        given = st.get("crossings")
        for n, zc in enumerate(crosswalks(st)[: len(given) if given else st.get("crowd", 1)]):
            timing = given[n][1] if given else {}
            side = -1 if (k + n) % 2 == 0 else 1
            rot = (0, 90, 0) if side < 0 else (0, -90, 0)
            kids.append(obj("PeopleSpawner", pos=(side * (AVENUE + 1.2), 0.05, zc), rot=rot, comps=[
                {"type": "BoxCollider", "isTrigger": True, "size": [2.0, 1, 1]},
                dict({"type": "CreatNpc", "isCreatCharacter": True,
                      "Npc": {"template": people[(k + n) % len(people)]}}, **timing)]))
    return kids


def sidewalk_people(length, people, rng, count):
    kids = []
    for i in range(count):
        side = rng.choice((-1, 1))
        z = rng.uniform(8, length - 6)
        kids.append(obj("Walker", template=people[i % len(people)], pos=(side * (AVENUE + 1.5), 0.1, z),
                        rot=(0, rng.choice((0, 180)), 0)))
    return kids
