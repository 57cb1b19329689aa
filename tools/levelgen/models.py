"""The model files of data/models/ (made by tools/art) as the generator places them: a mesh
is named by its file and index ("models/giant.glb#mesh3", as the engine's model reader
names a mesh without a name of its own), and a mesh node's placement is read from the file.
Positions come back in the engine's axes (x negated, as the reader does)."""
import json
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
