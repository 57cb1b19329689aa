"""Shared helpers of the level generator: JSON output, objects, meshes and materials."""
import json
import math
import os

DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "data"))

# Every file the generator writes says so: a top-level "generated" entry in JSON files (the
# reader accepts and skips it), a text chunk in PNG files. Files without it are hand-written.
MARK = "tools/levelgen"


def set_output(folder):
    """Writes into `folder` instead of data/ (tests compare the two)."""
    global DATA
    DATA = os.path.abspath(folder)


def out_path(rel):
    path = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def whole(v):
    """`v` with every whole float written as an integer (15.0 as 15): the reader takes either
    where it wants a number, and the shorter text is what the page downloads. Negative zero
    stays as it is."""
    if isinstance(v, float) and v.is_integer() and not (v == 0 and math.copysign(1, v) < 0):
        return int(v)
    if isinstance(v, dict):
        return {k: whole(x) for k, x in v.items()}
    if isinstance(v, list):
        return [whole(x) for x in v]
    return v


def write(rel, doc):
    doc = whole(doc)
    if isinstance(doc, dict):
        doc = {"generated": MARK, **doc}
    with open(out_path(rel), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


PARTS = {}


def part(o, name=None):
    """The object `o` written once into parts/ (named by its id, or `name`) and
    included where it stands: the scenes that show the same object share one copy of its
    text (the reader splices it in place, so its ids, references and drawing order are as if
    written here). Every use of a part must be the same object."""
    rel = "parts/%s.json" % (name or o["id"])
    if rel in PARTS:
        assert PARTS[rel] == o, "%s differs between the scenes that include it" % rel
    else:
        PARTS[rel] = o
        write(rel, o)
    return {"include": rel}


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


MATERIALS = {}


ACTOR_RIM = 0.35  # the silhouette light on what a foot must not come down on


def material(name, color, shader="Lit", rim=0.0):
    """A shared material asset under data/materials/; returns its reference."""
    rel = "materials/%s.json" % name
    if name not in MATERIALS:
        MATERIALS[name] = {"type": "Material", "shader": shader, "color": color}
        if rim:
            MATERIALS[name]["rim"] = rim
        write(rel, MATERIALS[name])
    return {"asset": rel}


def mesh(kind, mat, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "sharedMaterial": mat}
    if not shadows:
        c["castShadows"] = False
    return c


def box(name, pos, size, mat, rot=None, **kw):
    """A visual cube of `size` metres (unparented or under an unscaled parent)."""
    return obj(name, pos=pos, rot=rot, scale=size, comps=[mesh("Cube", mat, **kw)])


def shape(name, kind, pos, size, mat, rot=None):
    return obj(name, pos=pos, rot=rot, scale=size, comps=[mesh(kind, mat)])


def curve(keys, post="Clamp"):
    return {"keys": [[round(t, 4), round(v, 4)] for t, v in keys], "postWrapMode": post}
