"""One level: the avenue along +z the giant walks down, cross streets with car lanes along x,
crosswalks with people, buildings, street furniture, the finish, cameras and light."""
import random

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


def buildings(length, streets, rng):
    palette = ["#b5651d", "#c9b79c", "#8d99ae", "#d4a373", "#a3b18a", "#6d6875", "#e5989b", "#b7b7a4"]
    glass = material("window", "#9ec9e2")
    roof = material("roof", "#55585c")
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
                col = material("building%d" % (n % len(palette)), palette[n % len(palette)])
                parts = [box("Block", (0, h / 2, 0), (d, h, w - 0.6), col),
                         box("Roof", (0, h + 0.2, 0), (d + 0.4, 0.4, w - 0.2), roof)]
                face = -side * (d / 2 + 0.03)
                floor = 3.0
                y = 2.5
                while y < h - 1.5:
                    parts.append(box("Windows", (face, y, 0), (0.06, 1.2, w - 2.0), glass, shadows=False))
                    y += floor
                kids.append(obj("Building", pos=(x, 0, zc), children=parts))
                n += 1
            z += w
    return obj("Buildings", children=kids)


def furniture(length, streets, rng):
    pole = material("pole", "#2f3640")
    lamp = material("lamp", "#fff3b0", "Unlit")
    trunk = material("trunk", "#6b4f2a")
    leaves = material("leaves", "#3f7d3a")
    kids = []
    z = -10.0
    i = 0
    while z < length + 30:
        if clear_of(z, streets, 3.5):
            for side in (-1, 1):
                x = side * (AVENUE + 0.5)
                if i % 2 == 0:
                    kids.append(obj("Lamp", pos=(x, 0, z), children=[
                        shape("Post", "Cylinder", (0, 2.5, 0), (0.16, 2.5, 0.16), pole),
                        box("Arm", (-side * 0.6, 5.0, 0), (1.3, 0.12, 0.12), pole),
                        shape("Bulb", "Sphere", (-side * 1.15, 4.85, 0), (0.45, 0.3, 0.45), lamp)]))
                else:
                    s = rng.uniform(0.9, 1.3)
                    kids.append(obj("Tree", pos=(x + side * 1.6, 0, z), children=[
                        shape("Trunk", "Cylinder", (0, 1.2 * s, 0), (0.3 * s, 1.2 * s, 0.3 * s), trunk),
                        shape("Crown", "Sphere", (0, 3.2 * s, 0), (2.2 * s, 2.0 * s, 2.2 * s), leaves)]))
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
