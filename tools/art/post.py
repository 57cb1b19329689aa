"""Renames the joints Blender cannot name twice (LeftKnee, RightKnee -> Knee, as the project's
clips address them under each thigh) and fixes the generator string: post.py IN OUT."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb  # noqa: E402

RENAME = {"LeftKnee": "Knee", "RightKnee": "Knee"}
MOODS = ("Neutral", "Happy", "Angry", "Sad", "Scared")


def snap(node):
    """Blender's float noise off the rest transforms: joints rest on clean translations only."""
    if "translation" in node:
        node["translation"] = [round(v, 5) + 0.0 for v in node["translation"]]
        if not any(node["translation"]):
            del node["translation"]
    if "rotation" in node:
        q = [0.0 if abs(v) < 1e-6 else v for v in node["rotation"]]
        if q[:3] == [0.0, 0.0, 0.0]:
            del node["rotation"]
        else:
            node["rotation"] = q
    if "scale" in node:
        s = [1.0 if abs(v - 1) < 1e-5 else v for v in node["scale"]]
        if s == [1.0, 1.0, 1.0]:
            del node["scale"]
        else:
            node["scale"] = s


def group_faces(doc):
    """The mood meshes, rigid children of Head, go under one Face node."""
    nodes = doc.get("nodes", [])
    for head in nodes:
        if head.get("name") != "Head":
            continue
        moods = [i for i in head.get("children", []) if nodes[i].get("name") in MOODS]
        if not moods:
            continue
        nodes.append({"name": "Face", "children": moods})
        head["children"] = [i for i in head["children"] if i not in moods] + [len(nodes) - 1]


def main(src, dst):
    doc, binary = glb.read(src)
    for node in doc.get("nodes", []):
        if node.get("name") in RENAME:
            node["name"] = RENAME[node["name"]]
        snap(node)
    group_faces(doc)
    doc.setdefault("asset", {})["generator"] = "Stomp tools/art (Blender, gltfpack)"
    glb.write(dst, doc, binary)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
