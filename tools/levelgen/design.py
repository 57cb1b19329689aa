"""The levels: which footfalls of the giant's walk meet traffic, how dense it is, and the
curve from the first level (one car to wait for) to the last (streets of three busy lanes
and crowds on the crosswalks, one after the other).

Everything is placed by footfall: the giant's feet come down at fixed places along the
avenue (giant.landing(k)), whatever the player's timing, so a lane drawn just past a
footfall is a place where the foot comes down on whatever drives there, and a lane drawn
half way between two footfalls is one the giant strides over. The numbers below keep the
streets from locking:
- a dangerous lane lies ON metres past its footfall: farther than a footfall's throw
  (4 m) from the one before, so a car is not thrown into the next one just before the
  giant arrives, and clear of the next footfall's foot;
- cars in one lane leave at least MIN_INTERVAL seconds apart, so a car thrown by a
  footfall does not reach the one ahead of it;
- crowds cross only at dangerous footfalls with long intervals, so the crosswalk has gaps.
"""
import random

import giant

ON = 0.45            # metres past a footfall: the foot lands on this lane
MIN_INTERVAL = 3.6   # seconds between two cars of one lane, at the least
CAR_SPEED = 3.0      # metres per second (the car rule's speed)
EAST_START = -23.0   # where a car's centre appears: the spawners' x plus one metre
WEST_START = 8.5
FOOT_X = giant.FOOT_X
FIRST_FALL = (0.5 - giant.PHASE0) * giant.CYCLE  # game seconds to the first footfall
STEP_TIME = giant.CYCLE / 2


def hazard(k):
    return giant.landing(k) + ON


def between(k):
    return giant.landing(k) + giant.STRIDE / 2


def foot_x(k):
    return -FOOT_X if k % 2 == 0 else FOOT_X  # the left foot lands on even footfalls


def timed_first(k, east):
    """The wait before a lane's first car so that it stands under footfall k of a giant
    walked without a stop from his first step: holding through meets it, whenever the hold
    begins (the spawner waits for that step)."""
    t = FIRST_FALL + STEP_TIME * k
    travel = (foot_x(k) - EAST_START if east else WEST_START - foot_x(k)) / CAR_SPEED
    wait = t - travel
    assert wait > 0.2, "footfall %d comes before a car can reach it" % k
    return round(wait, 3)


def lane(k, east, interval, jitter, first=None, calm=False, only=None):
    assert interval >= MIN_INTERVAL, "cars closer than a throw allows"
    return {"k": k, "east": east, "interval": interval, "jitter": jitter, "first": first, "calm": calm, "only": only}


def fast(k, east, interval=6.0, jitter=2.0):
    """A lane of fast cars: they cover the way to the foot in half the time."""
    return lane(k, east, interval, jitter, only="fast")


def bikes(k, east, interval=4.5, jitter=1.5):
    """A lane of cyclists: narrow, quick, a person on each."""
    return lane(k, east, interval, jitter, only="cyclist")


BUS_INTERVAL = 8.0  # seconds between two buses: a bus covers its lane for almost three


def bus(k, east, jitter=1.5):
    """A lane of buses only: long cars, so the foot waits longer for one to pass."""
    return lane(k, east, BUS_INTERVAL, jitter, only="bus")


# The one-time tip of the level that brings something new (level number -> text).
TIPS = {
    4: "A fast car! Stop early for it.",
    6: "A bus! It is long: let it pass.",
    8: "Cyclists! Quick and narrow.",
    10: "Joggers run across. Wait for them.",
    12: "Traffic lights: on red the cars stop.",
    14: "A group waits, then crosses together.",
    16: "A parked car pulls out as you come.",
    18: "Roadworks: one lane is closed.",
    20: "Night falls. Watch the lamps' light.",
}

# The look of each level by bands: the district it walks through (street.DISTRICTS).
DISTRICT_BANDS = ((4, "suburb"), (9, "downtown"), (13, "market"), (17, "park"), (22, "harbour"))
NIGHT = {20, 22}


def district(index):
    return next(name for last, name in DISTRICT_BANDS if index <= last)


def crowd(k, interval, kind="person"):
    return {"k": k, "interval": interval, "kind": kind}


def joggers(k, interval):
    return crowd(k, interval, "jogger")


GROUP_WITHIN = 24.0   # metres: a group sets off when the giant is this near
PARKED_WITHIN = 16.0  # and a parked car pulls out


def group(k, size=5):
    """People waiting at the kerb of footfall k's crossing, crossing together once the
    giant comes near: for a giant walked on, they are in the way when he gets there."""
    return {"k": k, "size": size}


def parked(k, east):
    """A car parked beside the lane of footfall k, pulling out into it as the giant comes."""
    return {"k": k, "east": east}


# Per level: name, footfalls to the finish, streets (each a list of lanes, and crowds
# crossing at footfalls), sidewalk walkers. The first dangerous lane of every level gets
# its first car timed to meet a giant that never stops.
def _levels():
    W, E = False, True
    L = []

    def add(steps, streets, walkers=4):
        L.append(("Level %d" % (len(L) + 1), steps, streets, walkers))

    # 1: one car to wait for, then a quiet lane and one more car.
    add(16, [{"lanes": [lane(4, W, 9.0, 2.0, first=True)]},
             {"lanes": [lane(8, E, 8.0, 2.0, calm=True)]},
             {"lanes": [lane(12, E, 9.0, 3.0)]}])
    add(18, [{"lanes": [lane(4, W, 8.0, 2.0, first=True)]},
             {"lanes": [lane(9, E, 8.5, 2.0)]},
             {"lanes": [lane(14, W, 8.5, 2.5)]}])
    add(20, [{"lanes": [lane(4, W, 7.0, 2.0, first=True)]},
             {"lanes": [lane(9, E, 6.5, 2.0), lane(10, W, 7.0, 2.0)]},
             {"lanes": [lane(16, E, 6.0, 2.0)]}])
    add(21, [{"lanes": [lane(3, W, 6.5, 2.0, first=True)]},
             {"lanes": [fast(8, E, 6.0, 2.0)]},
             {"lanes": [lane(12, W, 6.5, 2.0), lane(13, E, 6.0, 2.0)]},
             {"lanes": [lane(18, W, 6.0, 2.0)]}], 5)
    add(22, [{"lanes": [lane(4, W, 6.0, 2.0, first=True), lane(5, W, 6.5, 2.0)]},
             {"lanes": [fast(10, E, 6.0, 2.0)]},
             {"lanes": [lane(14, E, 6.0, 2.0), lane(15, W, 5.5, 2.0)], "crowds": [crowd(16, 10.0)]},
             {"lanes": [lane(19, W, 6.0, 2.0, calm=True)]}], 5)
    # 6-10: crowds on the crosswalks, streets of two lanes.
    add(24, [{"lanes": [lane(3, W, 6.0, 2.0, first=True)], "crowds": [crowd(5, 10.0)]},
             {"lanes": [bus(9, E), lane(10, W, 5.5, 2.0)]},
             {"lanes": [lane(15, E, 5.5, 2.0)], "crowds": [crowd(16, 9.0)]},
             {"lanes": [lane(20, W, 5.0, 2.0)]}], 6)
    add(25, [{"lanes": [lane(4, W, 5.5, 2.0, first=True), lane(5, E, 6.0, 2.0)]},
             {"lanes": [lane(10, E, 5.0, 2.0)], "crowds": [crowd(11, 9.0)]},
             {"lanes": [lane(15, W, 5.5, 2.0), fast(16, E, 5.5, 2.0)]},
             {"lanes": [lane(21, E, 5.0, 2.0)]}], 6)
    add(26, [{"lanes": [lane(3, W, 5.5, 1.5, first=True), lane(4, W, 5.0, 2.0)]},
             {"lanes": [lane(9, E, 5.0, 2.0), lane(10, W, 5.0, 2.0)], "crowds": [crowd(11, 9.0)]},
             {"lanes": [bikes(15, E)]},
             {"lanes": [lane(19, W, 5.0, 1.5), lane(20, E, 5.0, 2.0)], "crowds": [crowd(22, 9.0)]}], 6)
    add(27, [{"lanes": [lane(4, W, 5.0, 1.5, first=True), lane(5, E, 5.0, 2.0)]},
             {"lanes": [bikes(9, E), lane(10, W, 5.0, 1.5)]},
             {"lanes": [bus(14, E)], "crowds": [crowd(15, 8.0)]},
             {"lanes": [lane(19, W, 4.8, 1.5), lane(20, E, 5.0, 1.5)]},
             {"lanes": [lane(24, W, 5.0, 1.5)]}], 7)
    add(28, [{"lanes": [lane(3, W, 5.0, 1.5, first=True), lane(4, E, 4.8, 1.5)], "crowds": [joggers(5, 8.0)]},
             {"lanes": [lane(9, E, 4.6, 1.5), lane(10, W, 4.8, 1.5)]},
             {"lanes": [lane(14, W, 4.6, 1.5), lane(15, E, 4.8, 1.5)], "crowds": [joggers(16, 8.0)]},
             {"lanes": [lane(20, E, 4.6, 1.5)]},
             {"lanes": [lane(24, W, 4.8, 1.5), lane(25, W, 4.6, 1.5)]}], 7)
    # 11-15: three lanes in a row.
    add(29, [{"lanes": [lane(4, W, 5.0, 1.5, first=True), lane(5, E, 4.8, 1.5), lane(6, W, 5.0, 1.5)]},
             {"lanes": [lane(11, E, 4.6, 1.5)], "crowds": [joggers(12, 8.0)]},
             {"lanes": [lane(16, W, 4.6, 1.5), lane(17, E, 4.6, 1.5)]},
             {"lanes": [fast(22, E, 5.0, 1.5), lane(23, W, 4.8, 1.5)]}], 7)
    add(30, [{"lanes": [lane(3, W, 4.8, 1.5, first=True), lane(4, E, 4.6, 1.5)]},
             {"signal": True, "lanes": [lane(8, E, 4.6, 1.5), lane(9, W, 4.6, 1.5), lane(10, E, 4.8, 1.5)]},
             {"lanes": [lane(15, W, 4.5, 1.5)], "crowds": [crowd(16, 8.0)]},
             {"lanes": [lane(20, E, 4.5, 1.5), lane(21, W, 4.6, 1.5)], "crowds": [crowd(22, 8.0)]},
             {"lanes": [lane(26, W, 4.5, 1.5)]}], 8)
    add(31, [{"lanes": [lane(4, W, 4.6, 1.5, first=True), lane(5, W, 4.5, 1.5), lane(6, E, 4.6, 1.5)]},
             {"lanes": [bikes(10, E, 4.5, 1.5), lane(11, W, 4.5, 1.5)], "crowds": [crowd(12, 7.5)]},
             {"signal": True, "lanes": [lane(16, E, 4.4, 1.5), lane(17, W, 4.4, 1.5), lane(18, E, 4.5, 1.5)]},
             {"lanes": [lane(23, W, 4.4, 1.5), lane(24, E, 4.5, 1.5)]}], 8)
    add(32, [{"lanes": [lane(3, W, 4.5, 1.2, first=True), lane(4, E, 4.4, 1.2)], "crowds": [crowd(5, 7.5)]},
             {"lanes": [lane(9, E, 4.3, 1.2), lane(10, W, 4.4, 1.2), lane(11, E, 4.3, 1.2)]},
             {"lanes": [lane(16, W, 4.3, 1.2), lane(17, E, 4.4, 1.2)], "groups": [group(18)]},
             {"lanes": [lane(22, E, 4.3, 1.2), lane(23, W, 4.3, 1.2), lane(24, E, 4.4, 1.2)]},
             {"lanes": [lane(28, W, 4.3, 1.2)]}], 8)
    add(33, [{"lanes": [lane(4, W, 4.4, 1.2, first=True), lane(5, E, 4.3, 1.2), lane(6, W, 4.4, 1.2)]},
             {"lanes": [lane(10, E, 4.2, 1.2), lane(11, W, 4.3, 1.2)], "groups": [group(12)]},
             {"lanes": [lane(15, W, 4.2, 1.2), fast(16, E, 5.0, 1.2), lane(17, W, 4.3, 1.2)]},
             {"lanes": [lane(21, E, 4.2, 1.2), lane(22, W, 4.2, 1.2)], "crowds": [crowd(23, 7.0)]},
             {"lanes": [lane(27, E, 4.2, 1.2), lane(28, W, 4.3, 1.2)]}], 9)
    # 16-22: long streets, dense lanes, crowds at most crossings.
    add(34, [{"lanes": [lane(3, W, 4.3, 1.2, first=True), lane(4, E, 4.2, 1.2), lane(5, W, 4.3, 1.2)]},
             {"parked": [parked(8, E)], "lanes": [lane(9, E, 4.1, 1.2), lane(10, W, 4.2, 1.2)], "crowds": [crowd(11, 7.0)]},
             {"lanes": [lane(14, W, 4.1, 1.2), lane(15, E, 4.1, 1.2), lane(16, W, 4.2, 1.2)]},
             {"lanes": [lane(20, E, 4.1, 1.2), lane(21, W, 4.1, 1.2)], "crowds": [crowd(22, 7.0)]},
             {"lanes": [lane(26, W, 4.1, 1.2), lane(27, E, 4.2, 1.2), lane(28, W, 4.1, 1.2)]}], 9)
    add(35, [{"lanes": [lane(4, W, 4.2, 1.0, first=True), lane(5, E, 4.1, 1.0), lane(6, W, 4.1, 1.0)],
              "crowds": [crowd(7, 7.0)]},
             {"signal": True, "lanes": [lane(11, E, 4.0, 1.0), lane(12, W, 4.1, 1.0)]},
             {"lanes": [lane(16, W, 4.0, 1.0), lane(17, E, 4.0, 1.0), lane(18, W, 4.1, 1.0)],
              "crowds": [joggers(19, 7.0)]},
             {"lanes": [lane(23, E, 4.0, 1.0), lane(24, W, 4.0, 1.0), lane(25, E, 4.1, 1.0)]},
             {"parked": [parked(28, W)], "lanes": [lane(29, W, 4.0, 1.0)], "crowds": [crowd(30, 7.0)]}], 9)
    add(36, [{"lanes": [lane(3, W, 4.1, 1.0, first=True), lane(4, E, 4.0, 1.0), lane(5, W, 4.0, 1.0)],
              "crowds": [crowd(6, 6.5)]},
             {"works": [11], "lanes": [lane(10, E, 3.9, 1.0), lane(12, E, 3.9, 1.0)]},
             {"lanes": [lane(16, W, 3.9, 1.0), lane(17, E, 3.9, 1.0)], "crowds": [crowd(18, 6.5)]},
             {"lanes": [lane(22, E, 3.9, 1.0), lane(23, W, 3.9, 1.0), lane(24, E, 4.0, 1.0)]},
             {"lanes": [lane(28, W, 3.9, 1.0), lane(29, E, 3.9, 1.0)], "crowds": [crowd(30, 6.5)]}], 10)
    add(37, [{"lanes": [lane(4, W, 4.0, 1.0, first=True), lane(5, E, 3.9, 1.0), lane(6, W, 3.9, 1.0)]},
             {"lanes": [bus(10, E, 1.0), lane(11, W, 3.9, 1.0), lane(12, E, 3.8, 1.0)],
              "crowds": [crowd(13, 6.5)]},
             {"works": [18], "lanes": [bikes(17, W, 4.5, 1.0), lane(19, W, 3.9, 1.0)]},
             {"lanes": [lane(23, E, 3.8, 1.0), lane(24, W, 3.8, 1.0)], "crowds": [crowd(25, 6.5)]},
             {"lanes": [lane(29, W, 3.8, 1.0), lane(30, E, 3.8, 1.0), lane(31, W, 3.9, 1.0)]}], 10)
    add(38, [{"lanes": [lane(3, W, 3.9, 0.8, first=True), lane(4, E, 3.8, 0.8), lane(5, W, 3.8, 0.8)],
              "crowds": [crowd(6, 6.0)]},
             {"signal": True, "lanes": [lane(9, E, 3.7, 0.8), lane(10, W, 3.8, 0.8), lane(11, E, 3.7, 0.8)]},
             {"lanes": [lane(15, W, 3.7, 0.8), lane(16, E, 3.7, 0.8), lane(17, W, 3.8, 0.8)],
              "groups": [group(18)]},
             {"lanes": [lane(22, E, 3.7, 0.8), lane(23, W, 3.7, 0.8), lane(24, E, 3.8, 0.8)]},
             {"lanes": [lane(28, W, 3.7, 0.8), lane(29, E, 3.7, 0.8)], "crowds": [crowd(30, 6.0)]}], 10)
    add(39, [{"lanes": [lane(4, W, 3.8, 0.8, first=True), lane(5, E, 3.7, 0.8), lane(6, W, 3.7, 0.8)],
              "crowds": [crowd(7, 6.0)]},
             {"signal": True, "lanes": [lane(10, E, 3.7, 0.8), lane(11, W, 3.7, 0.8), lane(12, E, 3.6, 0.8)]},
             {"works": [17], "lanes": [lane(16, W, 4.0, 0.8), lane(18, W, 4.0, 0.8)],
              "crowds": [crowd(19, 6.0)]},
             {"lanes": [lane(23, E, 3.6, 0.8), lane(24, W, 3.6, 0.8), lane(25, E, 3.7, 0.8)],
              "crowds": [joggers(26, 6.0)]},
             {"lanes": [fast(30, W, 5.0, 0.8), lane(31, E, 3.8, 0.8), lane(32, W, 3.6, 0.8)]}], 10)
    add(40, [{"lanes": [lane(3, W, 3.7, 0.8, first=True), lane(4, E, 3.6, 0.8), lane(5, W, 3.6, 0.8)],
              "crowds": [crowd(6, 6.0)]},
             {"signal": True, "lanes": [lane(9, E, 3.6, 0.8), lane(10, W, 3.6, 0.8), lane(11, E, 3.6, 0.8)],
              "groups": [group(12)]},
             {"works": [16], "lanes": [bikes(15, W, 4.5, 0.8), lane(17, W, 3.6, 0.8)]},
             {"lanes": [lane(21, E, 3.6, 0.8), lane(22, W, 3.6, 0.8), lane(23, E, 3.6, 0.8)],
              "crowds": [joggers(24, 6.0)]},
             {"lanes": [lane(27, W, 3.6, 0.8), lane(28, E, 3.6, 0.8), lane(29, W, 3.6, 0.8)]},
             {"parked": [parked(32, W)], "lanes": [lane(33, E, 3.6, 0.8)], "crowds": [crowd(34, 6.0)]}], 11)
    return L


def _street(design, rng):
    """One cross street for street.py: lanes as (z, eastbound, spawner timing), crowds as
    crosswalks (z, spawner timing)."""
    lanes = []
    for ln in design["lanes"]:
        z = between(ln["k"]) if ln["calm"] else hazard(ln["k"])
        first = timed_first(ln["k"], ln["east"]) if ln["first"] is True else rng.uniform(0.3, ln["interval"])
        timing = {"interval": ln["interval"], "jitter": ln["jitter"], "firstDelay": round(first, 3), "waitForRoom": True}
        if ln["only"]:
            timing["only"] = ln["only"]
        if ln["first"] is True:
            timing["onWalk"] = True  # the first car's wait counts from the giant's first step
        lanes.append((z, ln["east"], timing))
    out = {"lanes": lanes}
    crowds = design.get("crowds", [])
    if crowds:
        out["crossings"] = [(hazard(c["k"]), {"interval": c["interval"], "jitter": 2.0,
                                              "firstDelay": round(rng.uniform(0.5, c["interval"]), 3)}, c["kind"])
                            for c in crowds]
    else:
        out["crowd"] = 0
    # What a street holds beside its lanes and crowds, each at its footfall's z.
    out["groups"] = [(hazard(g["k"]), g["size"], GROUP_WITHIN) for g in design.get("groups", [])]
    out["parked"] = [(hazard(p["k"]), p["east"], PARKED_WITHIN) for p in design.get("parked", [])]
    out["works"] = [hazard(k) for k in design.get("works", [])]
    if design.get("signal"):
        # Its phase from the street's first footfall (not the generator: the street's traffic
        # draws stay as they were).
        k = design["lanes"][0]["k"]
        out["signal"] = {"green": 4.5, "amber": 1.0, "red": 4.0, "offset": round(k * 1.7 % 9.5, 2)}
    return out


def levels():
    """(name, street length, cross streets, walkers) per level, for levels.py."""
    out = []
    for i, (name, steps, streets, walkers) in enumerate(_levels(), start=1):
        rng = random.Random(500 + i)
        length = round(giant.landing(steps) + 1.0, 2)
        out.append((name, length, [_street(s, rng) for s in streets], walkers))
    return out


def look(index):
    """The level's district and whether it is played at night."""
    return {"district": district(index), "night": index in NIGHT}


LEVELS = levels()
