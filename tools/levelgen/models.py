"""The model files of data/models/ (made by tools/art) as the generator places them: a mesh
is named by its file and index ("models/giant.glb#mesh3", as the engine's model reader
names a mesh without a name of its own), and a mesh node's placement is read from the file.
Positions come back in the engine's axes (x negated, as the reader does)."""
import json
import math
import os
import struct

# The model files are the art pipeline's, never written by the generator: read from data/ always.
DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data"))

_CACHE = {}


def _gltf(rel):
    if rel not in _CACHE:
        with open(os.path.join(DATA, rel), "rb") as f:
            data = f.read()
        (length,) = struct.unpack_from("<I", data, 12)
        _CACHE[rel] = json.loads(data[20:20 + length])
    return _CACHE[rel]


def _mesh_name(gltf, index):
    return gltf["meshes"][index].get("name") or "mesh%d" % index


def mesh_below(rel, node_name):
    """The first mesh at or below the node named `node_name`: its asset path and the place
    of the node that holds it relative to the named node (position and scale; gltfpack puts
    the dequantisation of a mesh's positions there)."""
    gltf = _gltf(rel)
    nodes = gltf["nodes"]
    start = next(i for i, n in enumerate(nodes) if n.get("name") == node_name)
    stack = [(start, (0.0, 0.0, 0.0), (1.0, 1.0, 1.0))]
    while stack:
        i, pos, scale = stack.pop()
        n = nodes[i]
        if i != start:
            assert "rotation" not in n and "matrix" not in n, "mesh nodes are moved and scaled only"
            t = n.get("translation", [0, 0, 0])
            s = n.get("scale", [1, 1, 1])
            pos = (pos[0] - t[0] * scale[0], pos[1] + t[1] * scale[1], pos[2] + t[2] * scale[2])
            scale = (scale[0] * s[0], scale[1] * s[1], scale[2] * s[2])
        if "mesh" in n:
            return "%s#%s" % (rel, _mesh_name(gltf, n["mesh"])), pos, scale
        for c in reversed(n.get("children", [])):
            stack.append((c, pos, scale))
    raise KeyError("%s: no mesh below %s" % (rel, node_name))


def skinned(rel, node_name):
    """A SkinnedMeshRenderer of the skinned mesh below `node_name` (its joints are found
    from the renderer's parent by the joints' paths in the file)."""
    path, _, _ = mesh_below(rel, node_name)
    return {"type": "SkinnedMeshRenderer", "mesh": {"asset": path}}


def rigid(name, rel, node_name, pos=(0, 0, 0), scale=(1, 1, 1), shadows=True):
    """An object drawing the mesh below `node_name`: the named node placed at `pos` and
    scaled by `scale` (no turn) under the object's parent, the mesh as in the file below it;
    one object for the two places."""
    path, at, own = mesh_below(rel, node_name)
    comp = {"type": "ModelRenderer", "mesh": {"asset": path}}
    if not shadows:
        comp["castShadows"] = False
    p = [pos[i] + scale[i] * at[i] for i in range(3)]
    s = [scale[i] * own[i] for i in range(3)]
    return {"name": name, "position": [round(v, 5) for v in p], "scale": [round(v, 9) for v in s],
            "components": [comp]}


def place(rel, node_name):
    """A node's translation in the engine's axes."""
    n = next(n for n in _gltf(rel)["nodes"] if n.get("name") == node_name)
    t = n.get("translation", [0, 0, 0])
    return (-t[0], t[1], t[2])


# --- Animations ---------------------------------------------------------------------------

_COMPONENTS = {5120: ("b", 127.0), 5121: ("B", 255.0), 5122: ("h", 32767.0), 5123: ("H", 65535.0), 5126: ("f", None)}
_WIDTH = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}


def _read(rel, index):
    """An accessor's values as tuples of floats (normalised integers scaled to -1..1 or 0..1)."""
    gltf = _gltf(rel)
    with open(os.path.join(DATA, rel), "rb") as f:
        data = f.read()
    (json_len,) = struct.unpack_from("<I", data, 12)
    binary = 20 + json_len + 8
    acc = gltf["accessors"][index]
    view = gltf["bufferViews"][acc["bufferView"]]
    code, scale = _COMPONENTS[acc["componentType"]]
    width = _WIDTH[acc["type"]]
    size = struct.calcsize(code)
    stride = view.get("byteStride", size * width)
    start = binary + view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    out = []
    for i in range(acc["count"]):
        v = struct.unpack_from("<%d%s" % (width, code), data, start + i * stride)
        if scale is not None and acc.get("normalized"):
            v = tuple(max(x / scale, -1.0) for x in v)
        out.append(v)
    return out


def _euler(q):
    """The engine's Euler angles (degrees: z, then x, then y) of a glTF rotation (x, y, z, w),
    turned into the engine's axes as the model reader does ((x, -y, -z, w))."""
    x, y, z, w = q[0], -q[1], -q[2], q[3]
    n = math.sqrt(x * x + y * y + z * z + w * w) or 1.0
    x, y, z, w = x / n, y / n, z / n, w / n
    sx = max(-1.0, min(1.0, 2 * (w * x - y * z)))
    ex = math.asin(sx)
    ey = math.atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y))
    ez = math.atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z))
    return [math.degrees(a) for a in (ex, ey, ez)]


def _rotation_axes(quats):
    """Per engine axis (x, y, z) the Euler angle of each key, continuous from key to key. A
    turn about one axis only (a wheel, a swinging limb) is read as its angle about that axis,
    however far it goes; any other turn by the engine's Euler order."""
    flipped = [(q[0], -q[1], -q[2], q[3]) for q in quats]
    for axis in range(3):
        if all(abs(q[i]) < 1e-4 for q in flipped for i in range(3) if i != axis):
            turn = [math.degrees(2 * math.atan2(q[axis], q[3])) for q in flipped]
            return [_unwrapped(turn) if i == axis else [0.0] * len(turn) for i in range(3)]
    return [_unwrapped(list(a)) for a in zip(*[_euler(q) for q in quats])]


# How far a dropped key may lie off the line its neighbours draw: well below what shows (and
# above the models' quantisation of rotations).
TOLERANCE = {"localEulerAngles": 0.05, "localPosition": 5e-4}  # degrees, metres


def _without_inner_straight_keys(keys, tolerance):
    """The keys less those on the straight line between their neighbours (the clips
    interpolate linearly between keys, so the curve stays the same): a wheel's steady turn
    keeps its two ends."""
    if len(keys) < 2:
        return keys
    out = [keys[0]]
    for i in range(1, len(keys) - 1):
        (t0, v0), (t1, v1), (t2, v2) = out[-1], keys[i], keys[i + 1]
        if t2 <= t0 or abs(v0 + (v2 - v0) * (t1 - t0) / (t2 - t0) - v1) > tolerance:
            out.append(keys[i])
    out.append(keys[-1])
    return out


def _unwrapped(values):
    """Angles made continuous from key to key (a wheel's full turn reads 0 ... -360)."""
    out = [values[0]]
    for v in values[1:]:
        v += 360 * round((out[-1] - v) / 360)
        out.append(v)
    return out


def animation_curves(rel, name, prefix=""):
    """The glTF animation `name` of the model as the project's clip curves: per animated joint
    and axis, `localEulerAngles.*` from its rotations and `localPosition.*` from its
    translations (engine axes), the joint's path from the model's root node after `prefix`.
    Axes that never leave the joint's rest value are left out. Returns (length, curves)."""
    gltf = _gltf(rel)
    nodes = gltf["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}

    def path(i):
        names = []
        while i in parent:
            names.append(nodes[i]["name"])
            i = parent[i]
        return "/".join([prefix] * bool(prefix) + names[::-1])

    anim = next(a for a in gltf.get("animations", []) if a.get("name") == name)
    curves, length = [], 0.0
    for ch in anim["channels"]:
        sampler = anim["samplers"][ch["sampler"]]
        assert sampler.get("interpolation", "LINEAR") == "LINEAR", "%s %s: linear keys only" % (rel, name)
        times = [t[0] for t in _read(rel, sampler["input"])]
        values = _read(rel, sampler["output"])
        length = max(length, times[-1])
        node, kind = ch["target"]["node"], ch["target"]["path"]
        if kind == "rotation":
            axes = _rotation_axes(values)
            rest, prop = [0.0, 0.0, 0.0], "localEulerAngles"
        elif kind == "translation":
            axes = [[-v[0] for v in values], [v[1] for v in values], [v[2] for v in values]]
            t = nodes[node].get("translation", [0, 0, 0])
            rest, prop = [-t[0], t[1], t[2]], "localPosition"
        else:
            continue
        for axis, keys, at_rest in zip("xyz", axes, rest):
            if all(abs(v - at_rest) < TOLERANCE[prop] for v in keys):
                continue
            kept = _without_inner_straight_keys([(round(t, 4), round(v, 4) + 0.0) for t, v in zip(times, keys)],
                                                TOLERANCE[prop])
            curves.append({"path": path(node), "property": "%s.%s" % (prop, axis),
                           "curve": {"keys": [list(k) for k in kept], "postWrapMode": "Clamp"}})
    return length, curves


def clip(rel_out, rel, name, prefix="", loop=True, extra=()):
    """Writes the glTF animation `name` of the model as the project's clip `rel_out` (see
    animation_curves), with `extra` curves beside it (root motion stays the project's)."""
    from common import write
    length, curves = animation_curves(rel, name, prefix)
    write(rel_out, {"type": "AnimationClip", "length": round(length, 4), "loop": loop,
                    "curves": curves + list(extra)})
    return rel_out
