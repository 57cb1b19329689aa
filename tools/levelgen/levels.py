"""Writes the game's level data: python3 tools/levelgen/levels.py [--out DIR] (from anywhere).

Without --out it rewrites data/; with it, the same files go under DIR (the tests generate
into a temporary folder and compare it with data/ byte for byte)."""
import random
import sys
import os

sys.path.insert(0, os.path.dirname(__file__))

import actors  # noqa: E402
import fx  # noqa: E402
import giant  # noqa: E402
import sounds  # noqa: E402
import street  # noqa: E402
import strings  # noqa: E402
import textures  # noqa: E402
from common import obj, part, write  # noqa: E402

def aligned(k, shift=0.0):
    """A lane between the k-th and the next footfall (shifted by `shift` metres)."""
    return giant.landing(k) + giant.STRIDE / 2 + shift


from design import LEVELS, look  # noqa: E402


# The follow camera stands to the right of and above the giant, so that the street ahead of
# its feet (where the foot in the air lands) is seen past its body, not behind it. A wide
# screen uses WIDE; a tall one (a phone held upright) TALL: higher and further back, with a
# wider lens, so that the crossing lanes ahead fit its narrow width.
FOLLOW_OFFSET = [7, 24, -6]
FOLLOW_LOOK = [-2.5, 0, 9]
WIDE = {"offset": FOLLOW_OFFSET, "look": FOLLOW_LOOK, "fieldOfView": 55}
TALL = {"offset": [4, 24, -6], "look": [-2.5, 0, 10], "fieldOfView": 62}


def cameras(sky=(0.55, 0.75, 0.95)):
    return [
        obj("Main Camera", id="camrig", tag="MainCamera", pos=(0, 15, -13), rot=(40, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 58, "nearClipPlane": 0.5, "farClipPlane": 400,
             "backgroundColor": list(sky) + [1]},
            {"type": "CameraBrain", "blendTime": 1.2},
            {"type": "ImpulseListener"},
            {"type": "CameraManager", "main": {"ref": "camrig", "component": "Camera"}, "curVCamName": "Follow",
             "vcams": [{"name": "Follow", "cam": {"ref": "followCam", "component": "VirtualCamera"}},
                       {"name": "Result", "cam": {"ref": "resultCam", "component": "VirtualCamera"}},
                       {"name": "Failed", "cam": {"ref": "failedCam", "component": "VirtualCamera"}},
                       {"name": "Won", "cam": {"ref": "wonCam", "component": "VirtualCamera"}}]}]),
        part(obj("FollowCam", id="followCam", comps=[{"type": "VirtualCamera", "priority": 10, "follow": {"ref": "giant"},
                                 "followOffset": FOLLOW_OFFSET, "lookAt": {"ref": "giant"},
                                 "lookAtOffset": FOLLOW_LOOK, "damping": 0.15, "fieldOfView": 55},
                                {"type": "FollowFraming", "tall": TALL, "wide": WIDE}])),
        part(obj("ResultCam", id="resultCam", active=False, comps=[{"type": "VirtualCamera", "priority": 20, "follow": {"ref": "giant"},
                                               "followOffset": [3, 12, 25], "lookAt": {"ref": "giant"},
                                               "lookAtOffset": [0, 11.7, 0], "fieldOfView": 55}])),
        # The failed page looks at what was crushed (the crush effect stands where it was) from
        # the side and above, and puts it beside the page's panel: below it on a tall screen,
        # to its left on a wide one.
        part(obj("FailedCam", id="failedCam", active=False, comps=[
            {"type": "VirtualCamera", "priority": 20, "follow": {"ref": "giant"}, "followOffset": [11, 9, 4],
             "lookAt": {"ref": "giant"}, "lookAtOffset": [0, 5.5, 1], "fieldOfView": 55},
            {"type": "ResultFraming", "subjects": ["CarBloom", "CrushMark"], "height": [0, 0.6, 0],
             "direction": [1, 1.3, -0.35], "distance": 16, "tallSpot": [0, -0.6], "wideSpot": [-0.55, -0.2]}])),
        # The succeeded page looks at the giant at the finish from in front of him, the finish
        # banner behind him, beside the panel as the failed page does.
        part(obj("WonCam", id="wonCam", active=False, comps=[
            {"type": "VirtualCamera", "priority": 20, "follow": {"ref": "giant"}, "followOffset": [-5, 9, -11],
             "lookAt": {"ref": "giant"}, "lookAtOffset": [0, 7, 4], "fieldOfView": 55},
            {"type": "ResultFraming", "height": [0, 4.2, 0], "direction": [-0.15, 0.45, 1], "distance": 26,
             "tallSpot": [0, -0.62], "wideSpot": [-0.55, -0.1]}])),
    ]


def opening_shot(offset, look):
    """The district's first view of the giant, until he first steps (then the follow camera)."""
    return obj("OpeningCam", comps=[
        {"type": "VirtualCamera", "priority": 15, "follow": {"ref": "giant"}, "followOffset": offset,
         "lookAt": {"ref": "giant"}, "lookAtOffset": look, "fieldOfView": 55},
        {"type": "OpeningShot"}])


def light(night=False):
    """The sun; at night the moon: low, pale blue and dim."""
    if night:
        return obj("Moon", rot=(35, -35, 0), comps=[{"type": "Light", "lightType": "Directional", "intensity": 0.22,
                                                      "color": [0.6, 0.7, 1, 1], "shadows": True, "ambient": 0.2}])
    return obj("Sun", rot=(50, -35, 0), comps=[{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                                 "color": [1, 0.97, 0.9, 1], "shadows": True}])


def level(index, name, length, streets, walkers, fxs, cars, people, ui, special=None, joggers=None):
    rng = random.Random(1000 + index)
    where, night = look(index)["district"], look(index)["night"]
    sky = street.NIGHT_SKY if night else street.DISTRICTS[where]["sky"]
    objects = [light(night)] + cameras(sky)
    if index > 1:  # the first lesson opens on the view it is played in, behind the giant
        objects.append(opening_shot(*street.DISTRICTS[where]["opening"]))
    objects.append(obj("Giant", template="templates/giant.json", id="giant", pos=(0, 0, 0)))
    objects.append(obj("Finish", id="finish", pos=(0, 0, length), comps=[
        {"type": "GameManager", "slider": {"ref": "progress", "component": "Slider"}}],
        children=street.finish_line(length)))
    objects.append(street.ground(length, where))
    objects.append(street.lane_marks(streets, length, "level%d" % index))
    objects.append(street.buildings(length, streets, rng, where))
    objects.append(street.furniture(length, streets, rng, where, night))
    spawners = street.car_spawners(streets, cars, special) + street.people_spawners(streets, people, joggers)
    objects.append(obj("Spawners", children=spawners))
    waiting = street.waiting_groups(streets, people) + street.parked_cars(streets, cars)
    if waiting:
        objects.append(obj("Waiting", children=waiting))
    objects.append(obj("Walkers", children=street.sidewalk_people(length, people, rng, walkers)))
    objects += ui(index, name, index == len(LEVELS))
    write("scenes/level%d.json" % index, {"name": name, "objects": objects})


def main(ui_module=None):
    textures.make_all()
    sounds.make_all()
    strings.write_catalogues()
    fxs = fx.make_all()
    giant.walk_clip()
    giant.giant_template(fxs)
    giant.idle_clip()
    giant.title_template()
    actors.person_clips()
    actors.car_clips()
    cars = [actors.car_template(n) for n in actors.CARS]
    special = {n: actors.car_template(n) for n in actors.SPECIAL_CARS}
    cyclists = [actors.cyclist_template(i) for i in range(3)]
    people = [actors.person_template(i) for i in range(6)]
    joggers = [actors.jogger_template(i) for i in (1, 3, 4)]
    import ui
    for i, args in enumerate(LEVELS, start=1):
        level(i, *args, fxs, cars, people, ui.level_ui, dict(special, cyclist=cyclists), joggers)
    ui.title_scene([l[0] for l in LEVELS])
    # The streets built in the game come after the levels (the game counts the levels up to them).
    import streets
    import streetui
    built = [streets.scene(endless, cameras, light, cars, people, streetui.street_ui) for endless in (False, True)]
    project = {
        "scenes": [{"name": "Title", "path": "scenes/title.json"}] +
                  [{"name": l[0], "path": "scenes/level%d.json" % i} for i, l in enumerate(LEVELS, start=1)] + built,
        "tags": ["Untagged", "Player", "LeftPoint", "RightPoint", "MainCamera", "Finish"],
        "layers": {"Default": 0, "TransparentFX": 1, "IgnoreRaycast": 2, "UI": 5, "Car": 8, "Enemy": 9,
                   "Ground": 10, "Foot": 11},
        "physics": {"gravity": [0, -9.81, 0], "fixedDeltaTime": 0.02, "queriesHitTriggers": False,
                    "ignoreLayerCollisions": [["Foot", "Ground"]]},
        "resources": "resources",
        "services": {"socialAppId": "stomp.giant.street"},
    }
    write("project.json", project)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        import common
        common.set_output(sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit("usage: levels.py [--out DIR]")
    main()
