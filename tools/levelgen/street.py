"""One level: the avenue along +z the giant walks down, cross streets with car lanes along x,
crosswalks with people, buildings, street furniture, the finish, cameras and light."""
import random

import models
from common import box, material, mesh, obj, shape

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


def lane_marks(streets, length):
    white = material("paint_white", "#eeeeee", "Unlit")
    yellow = material("paint_yellow", "#e9c600", "Unlit")
    asphalt = material("asphalt", "#3d4145")
    kids = []
    z = -20.0
    while z < length + 35:
        if clear_of(z, streets, 1.5):
            kids.append(box("Dash", (0, 0.01, z), (0.18, 0.02, 2.0), white, shadows=False))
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
                kids.append(box("Zebra", (-AVENUE + 0.7 + i * 1.32, 0.012, zc), (0.75, 0.02, 2.2), white,
                                shadows=False))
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
        z += 9.0
        i += 1
    return obj("Furniture", children=kids)


def finish_line(length):
    black = material("check_black", "#111111", "Unlit")
    white = material("check_white", "#f5f5f5", "Unlit")
    red = material("banner", "#d62828")
    tiles = []
    for row in range(2):
        for i in range(12):
            tiles.append(box("Tile", (-AVENUE + 0.5 + i, 0.02, row - 0.5), (1.0, 0.03, 1.0),
                             black if (i + row) % 2 else white, shadows=False))
    for side in (-1, 1):
        tiles.append(shape("Pole", "Cylinder", (side * (AVENUE + 0.3), 5, 0), (0.3, 5, 0.3), material("pole", "#2f3640")))
    tiles.append(box("Banner", (0, 9.2, 0), (2 * AVENUE + 1, 1.6, 0.3), red))
    return tiles


def car_spawners(streets, car_templates):
    """A spawner per lane: eastbound lanes start beyond the left end of the street,
    westbound ones just inside the right end."""
    cars = [{"template": t} for t in car_templates]
    kids = []
    for st in streets:
        for lane in st["lanes"]:
            z, east = lane[0], lane[1]
            timing = lane[2] if len(lane) > 2 else {}  # the level's traffic for this lane
            pos, rot = ((-24, 1.0, z), (0, 90, 0)) if east else ((9.5, 1.0, z), (0, -90, 0))
            kids.append(obj("CarSpawner", pos=pos, rot=rot, comps=[
                {"type": "BoxCollider", "isTrigger": True, "size": [2, 1, 1]},
                dict({"type": "CreatNpc", "isCreatCharacter": False, "Car": cars}, **timing)]))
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
