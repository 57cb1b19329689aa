"""Flat paint (lane dashes, crosswalk stripes, the finish checks) merged into one model file
per piece of street: a glTF binary of upward quads with vertex colours, drawn unlit by one
ModelRenderer in place of a box each. The file says it was generated in its asset block."""
import json
import struct

from common import MARK, out_path


def _linear(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_colour(h):
    return [_linear(int(h[i:i + 2], 16)) for i in (1, 3, 5)]


def write_quads(rel, quads):
    """`quads`: (centre x, top y, centre z, size x, size z, "#rrggbb") in the object's space.
    Writes data/`rel` and returns the ModelRenderer that draws it (no shadows)."""
    pos, col, idx = [], [], []
    for x, y, z, sx, sz, colour in quads:
        base = len(pos) // 3
        c = [round(v * 255) for v in hex_colour(colour)]
        # glTF's x is the engine's -x; corners wound counter-clockwise seen from above in glTF.
        for dx, dz in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
            pos += [-(x + dx * sx / 2), y, z + dz * sz / 2]
            col += c + [255]
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    lo = [min(pos[i::3]) for i in range(3)]
    hi = [max(pos[i::3]) for i in range(3)]
    vertices = len(pos) // 3
    nrm = [0, 127, 0, 0] * vertices
    blob = bytearray()
    views = []

    def view(raw, target, stride=None):
        while len(blob) % 4:
            blob.append(0)
        v = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(raw), "target": target}
        if stride:
            v["byteStride"] = stride
        blob.extend(raw)
        views.append(v)
        return len(views) - 1

    v_pos = view(struct.pack("<%df" % len(pos), *pos), 34962)
    v_nrm = view(struct.pack("<%db" % len(nrm), *nrm), 34962, 4)
    v_col = view(struct.pack("<%dB" % len(col), *col), 34962)
    v_idx = view(struct.pack("<%dH" % len(idx), *idx) if vertices < 65536 else struct.pack("<%dI" % len(idx), *idx),
                 34963)
    gltf = {
        "asset": {"version": "2.0", "generator": MARK},
        "extensionsUsed": ["KHR_mesh_quantization"],
        "extensionsRequired": ["KHR_mesh_quantization"],
        "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Paint", "mesh": 0}],
        "meshes": [{"name": "Paint", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2},
                                                     "indices": 3, "material": 0}]}],
        "materials": [{"name": "Paint", "emissiveFactor": [1, 1, 1],
                       "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}}],
        "accessors": [
            {"bufferView": v_pos, "componentType": 5126, "count": vertices, "type": "VEC3",
             "min": [round(v, 4) for v in lo], "max": [round(v, 4) for v in hi]},
            {"bufferView": v_nrm, "componentType": 5120, "normalized": True, "count": vertices, "type": "VEC3"},
            {"bufferView": v_col, "componentType": 5121, "normalized": True, "count": vertices, "type": "VEC4"},
            {"bufferView": v_idx, "componentType": 5123 if vertices < 65536 else 5125, "count": len(idx),
             "type": "SCALAR"},
        ],
        "bufferViews": views,
        "buffers": [{"byteLength": 0}],
    }
    while len(blob) % 4:
        blob.append(0)
    gltf["buffers"][0]["byteLength"] = len(blob)
    js = json.dumps(gltf, separators=(",", ":")).encode()
    while len(js) % 4:
        js += b" "
    data = (struct.pack("<III", 0x46546C67, 2, 28 + len(js) + len(blob)) + struct.pack("<II", len(js), 0x4E4F534A) +
            js + struct.pack("<II", len(blob), 0x004E4942) + bytes(blob))
    with open(out_path(rel), "wb") as f:
        f.write(data)
    return {"type": "ModelRenderer", "mesh": {"asset": rel + "#Paint"}, "castShadows": False}
