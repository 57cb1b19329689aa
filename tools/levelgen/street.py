"""One level: the avenue along +z the giant walks down, cross streets with car lanes along x,
crosswalks with people, buildings, street furniture, the finish, cameras and light."""
import random

import flatmesh
import models
from common import box, material, obj, shape

AVENUE = 6.0      # half width of the road the giant walks on
WALK = 3.0        # sidewalk width
CROSS = 4.5       # half width of a cross street
X_MIN, X_MAX = -30.0, 12.0

# The districts a level walks through: building kinds and heights, the ground's colours, the
# sky, the street furniture beside the lamps and trees, how many of the building plots are
# trees instead (a park), and the opening shot (the camera's offset from the giant and the
# point it looks at, until his first step).
DISTRICTS = {
    "suburb": {"kinds": ("flats", "shop"), "height": (7, 13), "walk": "#9c9a94", "lawn": "#5b8c3a",
               "sky": [0.55, 0.75, 0.95], "props": ("Bench", "Bin", "Hydrant"), "grove": 0.25,
               "opening": ([7, 6, 14], [0, 4, 2])},
    "downtown": {"kinds": ("office", "office", "flats"), "height": (16, 34), "walk": "#8f8e8a",
                 "lawn": "#55634a", "sky": [0.64, 0.73, 0.86], "props": ("Bin", "Hydrant", "Bollard"),
                 "grove": 0.0, "opening": ([-4, 5, 22], [0, 12, 0])},
    "market": {"kinds": ("shop", "shop", "flats"), "height": (8, 15), "walk": "#b9825f", "lawn": "#7a8c3a",
               "sky": [0.93, 0.80, 0.64], "props": ("Bench", "Bin", "Bench", "Hydrant"), "grove": 0.0,
               "opening": ([0, 32, 8], [0, 0, 14])},
    "park": {"kinds": ("flats", "shop"), "height": (6, 10), "walk": "#b5a98a", "lawn": "#47a13a",
             "sky": [0.50, 0.78, 0.98], "props": ("Bench", "Bin"), "grove": 0.6,
             "opening": ([-7, 9, -14], [0, 4, 12])},
    "harbour": {"kinds": ("shop", "flats"), "height": (6, 12), "walk": "#8a8f94", "lawn": "#2f6f95",
                "sky": [0.62, 0.71, 0.78], "props": ("Bollard", "Bollard", "Bin"), "grove": 0.0,
                "opening": ([8, 20, -16], [-3, 0, 18])},
}
NIGHT_SKY = [0.03, 0.05, 0.13]
DEFAULT = "suburb"


def district(name):
    return DISTRICTS[name or DEFAULT]


def ground(length, where=DEFAULT):
    asphalt = material("asphalt", "#3d4145")
    d = district(where)
    walk = material("sidewalk" if where == DEFAULT else "sidewalk_" + where, d["walk"])
    grass = material("grass" if where == DEFAULT else "grass_" + where, d["lawn"])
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


PARK_SIDE = 2.3  # metres from its lane's middle to a parked car's


def parked_at(street, z):
    """Where a car waits beside the lane at z: on the street's outer side."""
    others = [lane[0] for lane in street["lanes"]]
    return z - PARK_SIDE if not others or z <= min(others) else z + PARK_SIDE


def band(street):
    """The z extent of a cross street: its lanes (open, closed and parked beside) plus a
    shoulder on each side."""
    zs = [lane[0] for lane in street["lanes"]] + list(street.get("works", []))
    zs += [parked_at(street, p[0]) for p in street.get("parked", [])] + [p[0] for p in street.get("parked", [])]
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
        lanes = sorted([lane[0] for lane in st["lanes"]] + list(st.get("works", [])) +
                       [p[0] for p in st.get("parked", [])])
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


def building(n, h, d, w, side, kinds=BUILDING_KINDS):
    """The n-th building of a side: model storeys stacked to about `h` metres, the footprint
    scaled to d (across the street) by w - 0.6 (along it), the facade towards the avenue."""
    kind = kinds[n % len(kinds)]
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


def buildings(length, streets, rng, where=None):
    """Building rows on both sides; without a district, the mixed street of old. In a
    district, its kinds and heights, and some plots a grove of trees instead."""
    d = DISTRICTS[where] if where else None
    kids = []
    for side in (-1, 1):
        z = -22.0
        n = 0
        while z < length + 35:
            w = rng.uniform(7, 12)
            zc = z + w / 2
            if all(zc + w / 2 < band(st)[0] - 3 or zc - w / 2 > band(st)[1] + 3 for st in streets):
                h = rng.uniform(*(d["height"] if d else (9, 26)))
                depth = rng.uniform(8, 12)
                x = side * (AVENUE + WALK + 0.6 + depth / 2)
                if d and (n * 7 + (side > 0) * 3) % 10 < 10 * d["grove"]:
                    kids += grove(x, zc, w, n)
                else:
                    kids.append(obj("Building", pos=(x, 0, zc), rot=(0, -90 * side, 0),
                                    children=building(n, h, depth, w, side, d["kinds"] if d else BUILDING_KINDS)))
                n += 1
            z += w
    return obj("Buildings", children=kids)


def grove(x, z, w, n):
    """Trees on a plot where a building would stand."""
    out = []
    for i in range(3):
        s = 1.2 + 0.25 * ((n + i) % 3)
        out.append(obj("Tree", pos=(x + (i - 1) * 2.5, 0, z + ((i * 5 + n) % 5 - 2) * w / 8), children=[
            models.rigid("Crown", "models/prop_tree.glb", "Tree", scale=(s, s, s))]))
    return out


PROPS = (("Bench", "prop_bench"), ("Bin", "prop_bin"), ("Hydrant", "prop_hydrant"), ("Bollard", "prop_bollard"))


def props(i, side, z, names=None):
    """A piece of street furniture beside the i-th lamp or tree (drawn only: no collider, no
    random number, so the level plays as it did). Benches face the road."""
    kinds = [next(p for p in PROPS if p[0] == n) for n in names] if names else PROPS
    name, file = kinds[(i + (side > 0)) % len(kinds)]
    at = (side * (AVENUE + WALK - 0.7), 0, z + 3.0)
    return [obj(name, pos=at, rot=(0, -90 * side, 0), children=[models.rigid(name, "models/%s.glb" % file, name)])]


def traffic_lights(streets):
    """A traffic light at each corner of the avenue before a cross street, facing the giant.
    A street with a signal has them under it, and two more at the far corners facing the
    cars: the signal shows its state on all of them and stops the cars on red."""
    kids = []
    for st in streets:
        z0, z1 = band(st)
        lights = []
        for side in (-1, 1):
            # The post and its three lights: the model file's hierarchy.
            lights.append(obj("TrafficLight", template="models/prop_traffic_light.glb",
                              pos=(side * (AVENUE + 0.4), 0, z0 - 3.0), rot=(0, 180, 0)))
        if "signal" not in st:
            kids += lights
            continue
        mid = (z0 + z1) / 2
        for side in (-1, 1):
            lights.append(obj("TrafficLight", template="models/prop_traffic_light.glb",
                              pos=(side * (AVENUE + 0.6), 0, z1 + 0.6), rot=(0, 90 * side, 0)))
        for light in lights:
            light["position"][2] = round(light["position"][2] - mid, 4)
        kids.append(obj("Signal", pos=(0, 0, mid), children=lights, comps=[
            dict({"type": "TrafficSignal", "halfWidth": round((z1 - z0) / 2, 3), "stopX": AVENUE + 1.2},
                 **st["signal"])]))
    return kids


def roadworks(streets):
    """A closed lane: cones along it either side of the avenue, a striped barrier across it at
    each kerb. Drawn only: the giant may step over them."""
    orange = material("cone_orange", "#f06a12")
    white = material("cone_white", "#f2f2f2")
    red = material("barrier_red", "#c0281e")
    kids = []
    for st in streets:
        for z in st.get("works", []):
            xs = [x for x in range(-27, 11, 3) if abs(x) > AVENUE + 2]
            for x in xs:
                kids.append(obj("Cone", pos=(x, 0, z), children=[
                    shape("Base", "Cylinder", (0, 0.35, 0), (0.42, 0.35, 0.42), orange),
                    shape("Band", "Cylinder", (0, 0.5, 0), (0.3, 0.06, 0.3), white)]))
            for side in (-1, 1):
                x = side * (AVENUE + 0.6)
                kids.append(obj("Barrier", pos=(x, 0, z), children=[
                    box("Board", (0, 0.8, 0), (0.2, 0.45, 2.8), red),
                    box("Stripe", (0, 0.8, 0), (0.22, 0.15, 2.82), white),
                    box("LegA", (0, 0.3, -1.2), (0.12, 0.6, 0.12), white),
                    box("LegB", (0, 0.3, 1.2), (0.12, 0.6, 0.12), white)]))
    return kids


LAMP_HEAD = (-1.12, 4.8, 0.0)  # the lamp model's light, in its own axes


def lamp(x, z, side, night):
    """A street lamp; at night its head glows and it lights the street below it (the
    renderer takes the lamps nearest the camera)."""
    kids = [models.rigid("Post", "models/prop_lamp.glb", "Lamp")]
    if night:
        glow = material("lamp_glow", "#ffe49a", "Unlit")
        kids.append(shape("Glow", "Sphere", (LAMP_HEAD[0], LAMP_HEAD[1] - 0.05, 0), (0.55, 0.3, 0.55), glow))
    if night:
        kids.append(obj("Light", pos=(LAMP_HEAD[0], LAMP_HEAD[1] - 0.4, 0), comps=[
            {"type": "Light", "lightType": "Point", "intensity": 3.0, "range": 16, "color": [1, 0.85, 0.55, 1]}]))
    # The model's arm reaches towards -x: turned round on the left kerb, it reaches over the
    # road from both.
    return obj("Lamp", pos=(x, 0, z), rot=(0, 180 if side < 0 else 0, 0), children=kids)


def furniture(length, streets, rng, where=None, night=False):
    names = DISTRICTS[where]["props"] if where else None
    kids = []
    z = -10.0
    i = 0
    while z < length + 30:
        if clear_of(z, streets, 3.5):
            for side in (-1, 1):
                x = side * (AVENUE + 0.5)
                if i % 2 == 0:
                    kids.append(lamp(x, z, side, night))
                else:
                    s = rng.uniform(0.9, 1.3)
                    kids.append(obj("Tree", pos=(x + side * 1.6, 0, z), children=[
                        models.rigid("Crown", "models/prop_tree.glb", "Tree", scale=(s, s, s))]))
                kids += props(i, side, z, names)
        z += 9.0
        i += 1
    return obj("Furniture", children=kids + traffic_lights(streets) + roadworks(streets))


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
            kind = special[only] if only else None
            cars = [{"template": t} for t in ([kind] if isinstance(kind, str) else kind)] if only else common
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


def people_spawners(streets, people, joggers=None):
    """A spawner per crossing; a crossing of joggers (its third entry) sends joggers."""
    kids = []
    for k, st in enumerate(streets):
        given = st.get("crossings")
        for n, zc in enumerate(crosswalks(st)[: len(given) if given else st.get("crowd", 1)]):
            timing = given[n][1] if given else {}
            kind = people if not given or given[n][2] != "jogger" else joggers
            side = -1 if (k + n) % 2 == 0 else 1
            rot = (0, 90, 0) if side < 0 else (0, -90, 0)
            kids.append(obj("PeopleSpawner", pos=(side * (AVENUE + 1.2), 0.05, zc), rot=rot, comps=[
                {"type": "BoxCollider", "isTrigger": True, "size": [2.0, 1, 1]},
                dict({"type": "CreatNpc", "isCreatCharacter": True,
                      "Npc": {"template": kind[(k + n) % len(kind)]}}, **timing)]))
    return kids


def waiting_groups(streets, people):
    """People standing together at the kerb of a crossing until the giant comes near, then
    crossing the avenue together, in two rows."""
    kids = []
    for k, st in enumerate(streets):
        for zc, size, within in st.get("groups", []):
            side = -1 if k % 2 == 0 else 1
            for i in range(size):
                row, place = i % 2, i // 2
                pos = (side * (AVENUE + 0.9 + 0.8 * row), 0.05, zc + (place - (size - 1) / 4) * 0.9)
                kids.append(obj("Waiting", template=people[(k + i) % len(people)], pos=pos,
                                rot=(0, 90 if side < 0 else -90, 0),
                                comps=[{"type": "Pace", "waitWithin": round(within + 0.8 * row, 2)}]))
    return kids


GIANT_SPEED = 4.8  # metres per second of a giant walked on (a stride each 0.75 s)


def parked_cars(streets, cars):
    """A car parked beside its lane, pulling out into it when the giant is as near as the
    time it takes to reach the avenue: for a giant walked on, it is in the way."""
    kids = []
    for st in streets:
        for n, (z, east, _) in enumerate(st.get("parked", [])):
            x = -13.0 if east else 8.5
            within = (abs(x) - 2.5) / 3.0 * GIANT_SPEED + 2.0
            at = parked_at(st, z)
            kids.append(obj("ParkedCar", template=cars[n % len(cars)], pos=(x, 1.0, at),
                            rot=(0, -90 if east else 90, 0),
                            comps=[{"type": "Pace", "waitWithin": round(within, 2), "pullOut": round(z - at, 3)}]))
    return kids


def sidewalk_people(length, people, rng, count):
    kids = []
    for i in range(count):
        side = rng.choice((-1, 1))
        z = rng.uniform(8, length - 6)
        kids.append(obj("Walker", template=people[i % len(people)], pos=(side * (AVENUE + 1.5), 0.1, z),
                        rot=(0, rng.choice((0, 180)), 0)))
    return kids
