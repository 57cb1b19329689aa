"""Checks the committed models: each .glb parses, names what README.md promises, skins carry at
most four weights per vertex, and the folder's gzip total stays in budget. check.py DIR"""
import gzip
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb  # noqa: E402

BUDGET = 350 * 1024  # bytes, gzip, all art together
GIANT = ["Giant", "GiantMesh", "Body", "LeftThigh", "RightThigh", "Knee", "LeftArm", "RightArm", "Head",
         "Face", "Neutral", "Happy", "Angry", "Sad", "Scared", "LeftFoot", "RightFoot"]
PERSON = ["Person", "PersonMesh", "Model", "ArmL", "ArmR", "LegL", "LegR", "Head"]
CAR = ["Car", "WheelFL", "WheelFR", "WheelRL", "WheelRR"]
EXPECT = {"giant": (GIANT, ["Walk", "Idle"]), "person": (PERSON, ["Walk", "Run", "Shake", "Leave"]),
          "car": (CAR, ["Wheels"])}


def problems(path):
    doc, binary = glb.read(path)
    out = []
    names = [n.get("name") for n in doc.get("nodes", [])]
    anims = [a.get("name") for a in doc.get("animations", [])]
    stem = os.path.basename(path)[:-4]
    kind = stem.split("_")[0]
    want_nodes, want_anims = EXPECT.get(kind, ([], []))
    if kind == "car" and stem == "car_taxi":
        want_nodes = want_nodes + ["Sign"]
    out += ["node %r missing" % n for n in want_nodes if n not in names]
    out += ["animation %r missing" % a for a in want_anims if a not in anims]
    if not doc.get("meshes"):
        out.append("no meshes")
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            attrs = prim["attributes"]
            if "JOINTS_1" in attrs or "WEIGHTS_1" in attrs:
                out.append("mesh %r has more than 4 weights per vertex" % mesh.get("name"))
            if "COLOR_0" not in attrs and kind != "confetti":
                out.append("mesh %r has no vertex colours" % mesh.get("name"))
    for ext in doc.get("extensionsRequired", []):
        if ext != "KHR_mesh_quantization":
            out.append("requires extension %s" % ext)
    return out


def main(folder):
    total, bad = 0, 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".glb"):
            continue
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            raw = f.read()
        z = len(gzip.compress(raw, 9, mtime=0))
        total += z
        errs = problems(path)
        bad += len(errs)
        print("%-34s %7d B  %6d B gzip  %s" % (name, len(raw), z, "; ".join(errs) or "ok"))
    print("total %d B gzip (budget %d B)" % (total, BUDGET))
    if total > BUDGET:
        print("over budget")
        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
