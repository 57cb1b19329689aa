"""Renames the joints Blender cannot name twice (LeftKnee, RightKnee -> Knee, as the project's
clips address them under each thigh) and fixes the generator string: post.py IN OUT."""
import math
import os
import struct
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


SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def _elements(doc, binary, index):
    """The raw bytes of each element of an accessor."""
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    size = SIZES[acc["componentType"]] * COMPONENTS[acc["type"]]
    stride = view.get("byteStride", size)
    at = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    return [bytes(binary[at + k * stride:at + k * stride + size]) for k in range(acc["count"])]


def _normals(pos, tris):
    """Vertex normals from the triangles each vertex belongs to, weighted by corner angle."""
    acc = [[0.0, 0.0, 0.0] for _ in pos]
    for tri in tris:
        p = [pos[k] for k in tri]
        e1 = [p[1][i] - p[0][i] for i in range(3)]
        e2 = [p[2][i] - p[0][i] for i in range(3)]
        fn = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        ln = math.sqrt(sum(c * c for c in fn))
        if ln == 0.0:
            continue
        for c in range(3):
            a, b, o = p[c], p[(c + 1) % 3], p[(c + 2) % 3]
            u = [b[i] - a[i] for i in range(3)]
            v = [o[i] - a[i] for i in range(3)]
            lu, lv = math.sqrt(sum(x * x for x in u)), math.sqrt(sum(x * x for x in v))
            if lu == 0.0 or lv == 0.0:
                continue
            w = math.acos(max(-1.0, min(1.0, sum(u[i] * v[i] for i in range(3)) / (lu * lv)))) / ln
            for i in range(3):
                acc[tri[c]][i] += w * fn[i]
    out = []
    for v in acc:
        ln = math.sqrt(sum(c * c for c in v))
        out.append([round(c / ln, 6) + 0.0 for c in v] if ln > 0 else [0.0, 1.0, 0.0])
    return out


def canonical(doc, binary):
    """Every triangle primitive again in one canonical form: vertices merged and ordered by
    their attributes, triangles sorted, normals recomputed. Blender's exporter orders vertices
    and triangles, and rounds normals, a little differently from run to run; this does not."""
    binary = bytearray(binary)
    seen = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            # The exporter shares accessors between alike meshes: give each primitive its own
            # (all before any is rewritten).
            slots = [(prim["attributes"], a) for a in sorted(prim["attributes"])] + [(prim, "indices")]
            for holder, key in slots:
                if key in holder and holder[key] in seen:
                    doc["accessors"].append(dict(doc["accessors"][holder[key]]))
                    holder[key] = len(doc["accessors"]) - 1
                if key in holder:
                    seen.add(holder[key])
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            attrs = prim["attributes"]
            if "NORMAL" not in attrs or "indices" not in prim or prim.get("mode", 4) != 4:
                continue
            names = sorted(a for a in attrs if a != "NORMAL")
            columns = {a: _elements(doc, binary, attrs[a]) for a in names}
            normals = [struct.unpack("<3f", e) for e in _elements(doc, binary, attrs["NORMAL"])]
            idx_fmt = {5121: "<B", 5123: "<H", 5125: "<I"}[doc["accessors"][prim["indices"]]["componentType"]]
            idx = [struct.unpack(idx_fmt, e)[0] for e in _elements(doc, binary, prim["indices"])]
            keys = [tuple(columns[a][k] for a in names) + tuple(round(c, 2) + 0.0 for c in normals[k])
                    for k in range(len(normals))]
            order = sorted(set(keys))
            where = {key: i for i, key in enumerate(order)}
            tris = []
            for t in range(0, len(idx), 3):
                tri = [where[keys[k]] for k in idx[t:t + 3]]
                r = tri.index(min(tri))
                tris.append(tuple(tri[r:] + tri[:r]))
            tris.sort()
            pos_col = names.index("POSITION")
            pos = [struct.unpack("<3f", key[pos_col]) for key in order]
            data = {a: b"".join(key[i] for key in order) for i, a in enumerate(names)}
            data["NORMAL"] = b"".join(struct.pack("<3f", *n) for n in _normals(pos, tris))
            big = len(order) > 65535
            flat = [k for tri in tris for k in tri]
            index_bytes = struct.pack("<%d%s" % (len(flat), "I" if big else "H"), *flat)
            for name, accessor, blob in [(a, attrs[a], data[a]) for a in sorted(data)] + \
                    [(None, prim["indices"], index_bytes)]:
                binary += b"\0" * (-len(binary) % 4)
                doc["bufferViews"].append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(blob)})
                binary += blob
                acc = doc["accessors"][accessor]
                acc["bufferView"] = len(doc["bufferViews"]) - 1
                acc.pop("byteOffset", None)
                acc["count"] = len(flat) if name is None else len(order)
                if name is None:
                    acc["componentType"] = 5125 if big else 5123
                    acc.pop("min", None)
                    acc.pop("max", None)
    binary += b"\0" * (-len(binary) % 4)
    doc["buffers"][0]["byteLength"] = len(binary)
    return bytes(binary)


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
    binary = canonical(doc, binary)
    doc.setdefault("asset", {})["generator"] = "Stomp tools/art (Blender, gltfpack)"
    glb.write(dst, doc, binary)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
