#!/usr/bin/env python3
"""Renders the page's icons with the game itself: the giant on level 1's street, close up.

    tools/webicons.py [--stomp build/bin/stomp] [--out app/web/icons]

A scene of its own is made from level 1 in a copy of the data folder (the street, the
giant and the light; no interface, no cameras that move, the main camera
near the giant, in front of him),
facing the giant as he walks towards it, and the headless runner draws it at each icon's size and writes the screenshot: icon-192.png
and icon-512.png (the giant fills the square), icon-maskable-512.png (drawn from further away,
so that the giant stays inside the circle a launcher may cut out).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEEP = {"Sun", "Main Camera", "Giant", "Ground", "Markings", "Buildings", "Furniture"}
# name, size, camera position, rotation (degrees), field of view
ICONS = [
    ("icon-192.png", 192, [5, 11, 13], [28, 200, 0], 50),
    ("icon-512.png", 512, [5, 11, 13], [28, 200, 0], 50),
    ("icon-maskable-512.png", 512, [6.5, 14, 17], [28, 200, 0], 50),
]


def icon_scene(level, position, rotation, fov):
    scene = {"name": "Icon", "objects": []}
    for o in level["objects"]:
        if o.get("name") not in KEEP:
            continue
        if o["name"] == "Main Camera":
            o = dict(o, position=position, rotation=rotation)
            o["components"] = [dict(c, fieldOfView=fov) for c in o["components"] if c.get("type") == "Camera"]
        scene["objects"].append(o)
    return scene


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--stomp", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--out", default=os.path.join(ROOT, "app", "web", "icons"))
    args = ap.parse_args()
    if not os.path.exists(args.stomp):
        sys.exit("webicons: %s is missing: build the game first" % args.stomp)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="stomp-icons-") as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data)
        with open(os.path.join(data, "scenes", "level1.json")) as f:
            level = json.load(f)
        project_path = os.path.join(data, "project.json")
        with open(project_path) as f:
            project = json.load(f)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
        for name, size, position, rotation, fov in ICONS:
            with open(os.path.join(data, "scenes", "icon.json"), "w") as f:
                json.dump(icon_scene(level, position, rotation, fov), f)
            project["scenes"] = [{"name": "Icon", "path": "scenes/icon.json"}] + \
                [s for s in project["scenes"] if s["name"] != "Icon"]
            with open(project_path, "w") as f:
                json.dump(project, f)
            out = os.path.join(args.out, name)
            subprocess.run([args.stomp, "--headless", "--data", data, "--scene", "Icon", "--frames", "20",
                            "--size", "%dx%d" % (size, size), "--screenshot", out], check=True, env=env,
                           stdout=subprocess.DEVNULL)
            print("webicons: %s (%d bytes)" % (out, os.path.getsize(out)))


if __name__ == "__main__":
    main()
