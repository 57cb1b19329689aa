"""The streets the game builds itself (the street of the day, the endless street): the
pieces they are built from (blocks of houses, cross streets, crosswalks, the car and people
spawners), the traffic bands taken from the levels' curve, and their two scenes. The game's
StreetBuilder lays the pieces out by footfall from a seed; a piece begins 1.6 m before the
footfall it starts at, so a lane lies ON metres past a footfall as in the levels."""
import random

import design
import flatmesh
import giant
import street
from common import box, material, obj, write
from street import AVENUE, WALK, X_MAX, X_MIN

BLOCK_STRIDES = 2    # StreetPlanner::kBlockStrides
CROSS_STRIDES = 3    # StreetPlanner::kCrossStrides
PIECE_START = 1.6    # StreetBuilder::kPieceStart
BLOCK_LOOKS = 4
DAILY_STEPS = (30, 40)  # footfalls to the finish of the street of the day
# The levels' curve in bands (first level, last level); the endless street walks through
# them one after the other, the street of the day keeps to one.
BANDS = [(1, 5), (6, 10), (11, 15), (16, 22)]


def piece_ground(length):
    """The avenue, its sidewalks, the lawn and the ground's collider over one piece (local
    z 0..length)."""
    asphalt = material("asphalt", "#3d4145")
    walk = material("sidewalk", "#9c9a94")
    grass = material("grass", "#5b8c3a")
    mid = length / 2
    return [
        box("Road", (0, -0.05, mid), (2 * AVENUE, 0.1, length), asphalt, shadows=False),
        box("WalkL", (-AVENUE - WALK / 2, 0.0, mid), (WALK, 0.2, length), walk, shadows=False),
        box("WalkR", (AVENUE + WALK / 2, 0.0, mid), (WALK, 0.2, length), walk, shadows=False),
        box("Lawn", (-10, -0.12, mid), (80, 0.1, length), grass, shadows=False),
        obj("GroundCollider", pos=(0, -0.5, mid), layer="Ground",
            comps=[{"type": "BoxCollider", "size": [120, 1, length]}]),
    ]


def block(look):
    """A stretch of houses, one on each side, and a lamp or a tree."""
    length = BLOCK_STRIDES * giant.STRIDE
    rng = random.Random(300 + look)
    kids = piece_ground(length)
    paint = [(0, 0.02, z, 0.18, 2.0, street.WHITE_PAINT) for z in (1.6, 5.6)]
    kids.append(obj("Paint", comps=[flatmesh.write_quads("markings/street_block.glb", paint)]))
    for side in (-1, 1):
        h, d = rng.uniform(9, 26), rng.uniform(8, 12)
        x = side * (AVENUE + WALK + 0.6 + d / 2)
        kids.append(obj("Building", pos=(x, 0, length / 2), rot=(0, -90 * side, 0),
                        children=street.building(look + (side > 0), h, d, length, side)))
    side = -1 if look % 2 else 1
    x = side * (AVENUE + 0.5)
    if look % 3 == 0:
        kids.append(obj("Tree", pos=(x + side * 1.6, 0, length / 2), children=[
            street.models.rigid("Crown", "models/prop_tree.glb", "Tree")]))
    else:
        kids.append(obj("Lamp", pos=(x, 0, length / 2), rot=(0, 180 if side < 0 else 0, 0),
                        children=[street.models.rigid("Post", "models/prop_lamp.glb", "Lamp")]))
    kids += street.props(look, -side, length / 2 - 3.0)
    path = "templates/street/block%d.json" % look
    write(path, obj("Block", children=kids))
    return {"template": path}


def crossing(lanes):
    """A cross street of `lanes` lanes, one at each of its first footfalls (ON metres past
    each), with traffic lights before it; the rest of the piece is avenue."""
    length = CROSS_STRIDES * giant.STRIDE
    asphalt = material("asphalt", "#3d4145")
    yellow = material("paint_yellow", "#e9c600", "Unlit")
    kids = piece_ground(length)
    zs = [PIECE_START + design.ON + giant.STRIDE * i for i in range(lanes)]
    z0, z1 = zs[0] - 1.6, zs[-1] + 1.6
    kids.append(box("CrossRoad", ((X_MIN + X_MAX) / 2 - 4, -0.04, (z0 + z1) / 2),
                    (X_MAX - X_MIN + 20, 0.1, z1 - z0), asphalt, shadows=False))
    for a, b in zip(zs, zs[1:]):
        kids.append(box("CenterLine", ((X_MIN + X_MAX) / 2 - 4, 0.015, (a + b) / 2), (X_MAX - X_MIN + 20, 0.02, 0.2),
                        yellow, shadows=False))
    for side in (-1, 1):
        kids.append(obj("TrafficLight", template="models/prop_traffic_light.glb",
                        pos=(side * (AVENUE + 0.4), 0, z0 - 1.2), rot=(0, 180, 0)))
    path = "templates/street/crossing%d.json" % lanes
    write(path, obj("Crossing", children=kids))
    return {"template": path}


def crosswalk():
    stripes = [(-AVENUE + 0.7 + i * 1.32, 0.022, 0, 0.75, 2.2, street.WHITE_PAINT) for i in range(9)]
    path = "templates/street/crosswalk.json"
    write(path, obj("Crosswalk", comps=[flatmesh.write_quads("markings/street_crosswalk.glb", stripes)]))
    return {"template": path}


def spawners(cars, people):
    """The car spawner and the people spawner the builder places and times."""
    lane = obj("CarSpawner", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [2, 1, 1]},
                                    {"type": "CreatNpc", "isCreatCharacter": False,
                                     "Car": [{"template": t} for t in cars], "waitForRoom": True}])
    crowd = obj("PeopleSpawner", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [2.0, 1, 1]},
                                        {"type": "CreatNpc", "isCreatCharacter": True,
                                         "Npc": {"template": people[0]}}])
    write("templates/street/lane.json", lane)
    write("templates/street/crowd.json", crowd)
    return {"template": "templates/street/lane.json"}, {"template": "templates/street/crowd.json"}


def bands():
    """Each band's traffic as the levels of that part of the curve have it."""
    levels = design._levels()
    out = []
    for first, last in BANDS:
        streets = [s for (_, _, ss, _) in levels[first - 1:last] for s in ss]
        intervals = [ln["interval"] for s in streets for ln in s["lanes"] if not ln["only"]]
        jitters = [ln["jitter"] for s in streets for ln in s["lanes"]]
        lanes = [len(s["lanes"]) for s in streets]
        crowds = [c["interval"] for s in streets for c in s.get("crowds", [])]
        out.append({"intervalMin": max(min(intervals), design.MIN_INTERVAL), "intervalMax": max(intervals),
                    "jitter": round(sum(jitters) / len(jitters), 2),
                    "lanesMin": min(lanes), "lanesMax": min(max(lanes), CROSS_STRIDES),
                    "crowd": round(sum(1 for s in streets if s.get("crowds")) / len(streets), 2),
                    "crowdInterval": min(crowds) if crowds else 8.0,
                    "blocksMin": 1, "blocksMax": 2 if first < 11 else 1})
    return out


def builder(endless, cars, people):
    lane, crowd = spawners(cars, people)
    c = {"type": "StreetBuilder", "stride": giant.STRIDE, "firstFall": round(giant.landing(0), 4),
         "firstFallTime": round(design.FIRST_FALL, 4), "stepTime": design.STEP_TIME, "footX": giant.FOOT_X,
         "carSpeed": design.CAR_SPEED,
         "endless": endless, "bands": bands(),
         "blocks": [block(i) for i in range(BLOCK_LOOKS)], "crossings": [crossing(n) for n in range(1, CROSS_STRIDES + 1)], "crosswalk": crosswalk(),
         "lane": lane, "crowd": crowd, "cars": [{"template": t} for t in cars],
         "people": [{"template": p} for p in people]}
    if endless:
        c.update({"ahead": 110, "behind": 40, "bandLength": 150})
    else:
        c.update({"stepsMin": DAILY_STEPS[0], "stepsMax": DAILY_STEPS[1], "finish": {"ref": "finish"}})
    return c


def scene(endless, cameras, light, cars, people, ui):
    """The street of the day (a finish the builder moves to the street's end) or the
    endless street (no finish to reach)."""
    name = "endless" if endless else "daily"
    objects = [light()] + cameras()
    objects.append(obj("Giant", template="templates/giant.json", id="giant", pos=(0, 0, 0)))
    gm = {"type": "GameManager"}
    if not endless:
        gm["slider"] = {"ref": "progress", "component": "Slider"}
    # The endless street's finish stands far beyond any walk: the level never ends in a win.
    objects.append(obj("Finish", id="finish", pos=(0, 0, 100000 if endless else 150), comps=[gm],
                       children=[] if endless else street.finish_line(0)))
    objects.append(obj("Street", id="street", comps=[builder(endless, cars, people)]))
    objects += ui(endless)
    write("scenes/%s.json" % name, {"name": "Endless Street" if endless else "Daily Street", "objects": objects})
    return {"name": "Endless Street" if endless else "Daily Street", "path": "scenes/%s.json" % name}
