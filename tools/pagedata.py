#!/usr/bin/env python3
"""Lays out the page's data folder: the project's data/ made compact for the download.

    tools/pagedata.py SRC DEST [--font TTF] [--scenes NAME,NAME...]

Every JSON file that is well-formed loses the white space between its tokens (nothing else:
keys, strings and the digits of each number stay as written, so the game's reader reads the
same document and reports the same errors by JSON pointer). A file the game's reader would
refuse as JSON (bad syntax, a key twice, NaN, a lone surrogate, a byte order mark, beyond the
reader's size limit) is copied as it is, so that the page shows the same message a desktop
run does. A model (glTF binary) loses its animations, which the game never reads (the level
generator turned them into clips), unless anything in them is faulty, and its buffer is packed
into codes gzip compresses better (index lists as triangles by their recent edges, float
positions as differences, quantised ones as repeats of recent ones; the extension
STOMP_packed_views, which the game's model reader undoes, see docs/data-format.md). Every other file (images, sounds) is copied byte for byte.

--font copies a TrueType face to fonts/DejaVuSans.ttf (unless the project has its own), cut
down to the characters of the Latin script and common punctuation and symbols, without
hinting (the interface's rasteriser does not use it).

--scenes keeps only the named scene files in scenes/ and in project.json's list of scenes
(the playable ad's few levels); everything else stays.

DEST is replaced whole; the files are written only when their bytes change, so that the
build's packing step reruns only when the data does.
"""
import argparse
import io
import json
import os
import struct
import sys

MAX_JSON = 64 * 1024 * 1024  # the game's reader refuses larger JSON files before reading
WHITESPACE = b" \t\n\r"

# The characters kept in the page's font: Basic Latin, Latin-1 and Latin Extended-A (the
# languages of western and central Europe), the dashes, quotes, bullets and ellipsis of
# general punctuation, the euro and trade mark signs, the four arrows, the triangles, stars,
# ticks and crosses. (The whole face is 760 kB; this is 48 kB, 22 kB compressed.)
FONT_RANGES = "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+25B2-25BC," \
              "U+2605-2606,U+2713-2718,U+FFFD"


class Refused(Exception):
    pass


def _no_constant(name):
    raise Refused("the constant %s" % name)


def _no_twice(pairs):
    keys = set()
    for k, _ in pairs:
        if k in keys:
            raise Refused("the key %r twice" % k)
        keys.add(k)
    return dict(pairs)


def _no_surrogates(value):
    stack = [value]
    while stack:
        v = stack.pop()
        if isinstance(v, str):
            if any(0xD800 <= ord(c) <= 0xDFFF for c in v):
                raise Refused("a lone surrogate")
        elif isinstance(v, dict):
            for k, x in v.items():
                stack.append(k)
                stack.append(x)
        elif isinstance(v, list):
            stack.extend(v)


def well_formed(data):
    """True when the game's reader takes `data` as JSON (as far as its syntax goes)."""
    if len(data) > MAX_JSON or data.startswith(b"\xef\xbb\xbf"):
        return False
    try:
        text = data.decode("utf-8")
        value = json.loads(text, parse_constant=_no_constant, object_pairs_hook=_no_twice)
        _no_surrogates(value)
    except (Refused, ValueError, RecursionError):
        return False
    return True


def strip_whitespace(data):
    """The JSON text without the white space between tokens; strings stay as they are."""
    out = bytearray()
    i, n = 0, len(data)
    while i < n:
        c = data[i]
        if c == 0x22:  # a string, up to its closing quote (a backslash escapes one byte)
            j = i + 1
            while j < n and data[j] != 0x22:
                j += 2 if data[j] == 0x5C else 1
            out += data[i:j + 1]
            i = j + 1
        elif c in WHITESPACE:
            i += 1
        else:
            out.append(c)
            i += 1
    return bytes(out)


GLB_MAGIC, GLB_JSON, GLB_BIN = 0x46546C67, 0x4E4F534A, 0x004E4942


def _glb_chunks(data):
    """(JSON document, BIN bytes) of a glTF binary with exactly those two chunks, else None."""
    if len(data) < 20:
        return None
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2 or length != len(data):
        return None
    chunks, at = [], 12
    while at + 8 <= len(data):
        size, kind = struct.unpack_from("<II", data, at)
        if size % 4 or at + 8 + size > len(data):
            return None
        chunks.append((kind, data[at + 8:at + 8 + size]))
        at += 8 + size
    if at != len(data) or len(chunks) != 2 or chunks[0][0] != GLB_JSON or chunks[1][0] != GLB_BIN:
        return None
    if not well_formed(chunks[0][1].rstrip(b" ")):
        return None
    return json.loads(chunks[0][1]), chunks[1][1]


def _index(doc, key, i):
    return isinstance(i, int) and not isinstance(i, bool) and 0 <= i < len(doc.get(key, []))


def _animations_clean(doc, blob):
    """True when the file's animations, and everything they point at, are sound, so that leaving
    them out cannot hide a fault the reader would have reported."""
    if not isinstance(doc.get("animations"), list) or not doc["animations"]:
        return False
    if len(doc.get("buffers", [])) != 1 or "uri" in doc["buffers"][0]:
        return False
    for anim in doc["animations"]:
        samplers = anim.get("samplers") if isinstance(anim, dict) else None
        if not isinstance(samplers, list) or not isinstance(anim.get("channels"), list):
            return False
        for ch in anim["channels"]:
            if not isinstance(ch, dict) or not _index(anim, "samplers", ch.get("sampler")):
                return False
            if not isinstance(ch.get("target"), dict) or not _index(doc, "nodes", ch["target"].get("node")):
                return False
        for s in samplers:
            for key in ("input", "output"):
                if not isinstance(s, dict) or not _index(doc, "accessors", s.get(key)):
                    return False
                acc = doc["accessors"][s[key]]
                if not isinstance(acc, dict) or "sparse" in acc or not _index(doc, "bufferViews", acc.get("bufferView")):
                    return False
    for view in doc.get("bufferViews", []):
        off, size = view.get("byteOffset", 0), view.get("byteLength")
        if not isinstance(off, int) or not isinstance(size, int) or view.get("buffer") != 0 or off < 0 or \
                size < 0 or off + size > len(blob):
            return False
    return True


def _accessor_users(doc):
    """Every place outside the animations that names an accessor, as (holder, key) pairs."""
    users = []
    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            attrs = prim.get("attributes", {})
            users += [(attrs, k) for k in attrs]
            if "indices" in prim:
                users.append((prim, "indices"))
            for target in prim.get("targets", []):
                users += [(target, k) for k in target]
    users += [(skin, "inverseBindMatrices") for skin in doc.get("skins", []) if "inverseBindMatrices" in skin]
    return users


def strip_animations(data):
    """A glTF binary without its animations (the game reads its motion from the clips the level
    generator makes of them), and without the accessors and bytes only they used. Anything the
    reader might find fault with in them keeps the file as it is."""
    parts = _glb_chunks(data)
    if parts is None or not _animations_clean(*parts):
        return data
    doc, blob = parts
    users = _accessor_users(doc)
    if any(not _index(doc, "accessors", holder[key]) for holder, key in users):
        return data
    del doc["animations"]
    keep_acc = sorted({holder[key] for holder, key in users})
    acc_map = {old: new for new, old in enumerate(keep_acc)}
    for holder, key in users:
        holder[key] = acc_map[holder[key]]
    doc["accessors"] = [doc["accessors"][i] for i in keep_acc]
    used_views = set()
    for acc in doc["accessors"]:
        if "bufferView" in acc:
            used_views.add(acc["bufferView"])
        for part in ("indices", "values"):
            if part in acc.get("sparse", {}):
                used_views.add(acc["sparse"][part].get("bufferView"))
    for image in doc.get("images", []):
        if "bufferView" in image:
            used_views.add(image["bufferView"])
    if any(not _index(doc, "bufferViews", v) for v in used_views):
        return data
    keep_views = sorted(used_views)
    view_map = {old: new for new, old in enumerate(keep_views)}
    out = bytearray()
    views = []
    for old in keep_views:
        view = dict(doc["bufferViews"][old])
        off = view.get("byteOffset", 0)
        while len(out) % 16:  # keeps every element's alignment (matrices and all)
            out.append(0)
        view["byteOffset"] = len(out)
        out += blob[off:off + view["byteLength"]]
        views.append(view)
    while len(out) % 4:
        out.append(0)
    doc["bufferViews"] = views
    for acc in doc["accessors"]:
        if "bufferView" in acc:
            acc["bufferView"] = view_map[acc["bufferView"]]
        for part in ("indices", "values"):
            if part in acc.get("sparse", {}):
                acc["sparse"][part]["bufferView"] = view_map[acc["sparse"][part]["bufferView"]]
    for image in doc.get("images", []):
        if "bufferView" in image:
            image["bufferView"] = view_map[image["bufferView"]]
    doc["buffers"][0]["byteLength"] = len(out)
    return _glb(doc, bytes(out))


PACKED = "STOMP_packed_views"


EDGE_FIFO, VERTEX_FIFO = 32, 32  # as platform/render/PackedIndices.cpp


def _zigzag(d, width):
    """A difference modulo 2 ** (8 * width), as a small number for small differences either way:
    0, -1, 1, -2, ... become 0, 1, 2, 3, ..."""
    mask = (1 << (8 * width)) - 1
    d &= mask
    if d >> (8 * width - 1):
        d -= mask + 1
    return ((d << 1) ^ (-1 if d < 0 else 0)) & mask


def pack_triangles(raw, width):
    """The code of a triangle list (platform/render/PackedIndices.h). Per triangle one byte:
    0 when it shares no recent edge, else 1 + 3 * the edge's place among the last EDGE_FIFO
    edges (newest first, three a triangle) + the corner it starts at; then one byte per vertex not on that edge (all three
    when none): 0 for the next new index, 1 + its place among the last VERTEX_FIFO vertices,
    or 255 for an index written out, as the zigzag difference from the next new one in the
    explicit values at the end (in byte planes)."""
    idx = struct.unpack("<%d%s" % (len(raw) // width, "H" if width == 2 else "I"), raw)
    edges_code, vertices_code, explicit = bytearray(), bytearray(), []
    edges, recent, fresh = [], [], 0

    def vertex(v):
        nonlocal fresh
        if v == fresh:
            vertices_code.append(0)
        elif v in recent:
            vertices_code.append(1 + recent.index(v))
        else:
            vertices_code.append(255)
            explicit.append(_zigzag(v - fresh, width))
        fresh = max(fresh, v + 1)
        recent.insert(0, v)
        del recent[VERTEX_FIFO:]

    for t in range(0, len(idx), 3):
        tri = idx[t:t + 3]
        found = None
        for place, (a, b) in enumerate(edges):
            for turn in range(3):
                if tri[turn] == b and tri[(turn + 1) % 3] == a:
                    found = place, turn
                    break
            if found:
                break
        if found:
            edges_code.append(1 + 3 * found[0] + found[1])
            vertex(tri[(found[1] + 2) % 3])
        else:
            edges_code.append(0)
            for v in tri:
                vertex(v)
        for k in range(3):
            edges.insert(0, (tri[k], tri[(k + 1) % 3]))
        del edges[EDGE_FIFO:]
    out = edges_code + vertices_code
    for byte in range(width):
        out += bytes((v >> (8 * byte)) & 0xFF for v in explicit)
    return bytes(out)


def pack_lanes(raw, stride, width):
    """The lane code of vertex attributes (platform/render/PackedIndices.h): each `width`-byte
    lane of the `stride`-byte elements as the zigzag difference from the element before, the
    values' bytes in planes, lane by lane."""
    n, out = len(raw) // stride, bytearray()
    for lane in range(0, stride, width):
        previous, codes = 0, []
        for i in range(n):
            v = int.from_bytes(raw[i * stride + lane:i * stride + lane + width], "little")
            codes.append(_zigzag(v - previous, width))
            previous = v
        for byte in range(width):
            out += bytes((v >> (8 * byte)) & 0xFF for v in codes)
    return bytes(out)


REPEAT_RING = 255  # as platform/render/PackedIndices.h


def pack_repeats(raw, stride):
    """The repeat code of vertex attributes (platform/render/PackedIndices.h): per element one
    byte, 0 when it is written out (after the code bytes, in order), else 1 + its place among
    the last REPEAT_RING elements. Flat faces give each corner's position several times."""
    codes, written, ring = bytearray(), bytearray(), []
    for at in range(0, len(raw), stride):
        element = raw[at:at + stride]
        try:
            codes.append(1 + ring.index(element))
        except ValueError:
            codes.append(0)
            written += element
        ring.insert(0, element)
        del ring[REPEAT_RING:]
    return bytes(codes + written)


def _position_views(doc, float_positions):
    """The views that hold only positions: floats (float_positions) or quantised integers."""
    positions = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            if "POSITION" in prim.get("attributes", {}):
                positions.add(prim["attributes"]["POSITION"])
    found, other = {}, set()
    for i, acc in enumerate(doc.get("accessors", [])):
        if i in positions and (acc.get("componentType") == 5126) == float_positions and acc.get("type") == "VEC3":
            found[acc.get("bufferView")] = True
        else:
            other.add(acc.get("bufferView"))
    return {v for v in found if v not in other}


def _triangle_views(doc):
    """view -> index width, for the views that hold only the index lists of triangles."""
    widths, other = {}, set()
    index_accessors = {}
    for mesh in doc.get("meshes", []):
        for prim in mesh.get("primitives", []):
            if "indices" in prim and prim.get("mode", 4) == 4:
                index_accessors[prim["indices"]] = True
    for i, acc in enumerate(doc.get("accessors", [])):
        view = acc.get("bufferView")
        width = {5123: 2, 5125: 4}.get(acc.get("componentType"))
        if i in index_accessors and width and acc.get("type") == "SCALAR" and "sparse" not in acc and \
                widths.get(view, width) == width:
            widths[view] = width
        else:
            other.add(view)
    return {v: w for v, w in widths.items() if v not in other}


def pack_views(data):
    """A glTF binary whose buffer holds its index lists in the triangle code and its other
    views as they are, marked with the extension the game's model reader undoes. A file that
    is not plainly laid out (several buffers, images, views out of range, extensions of its
    own on views) or still has animations (faulty ones, kept for the reader to report) stays
    as it is."""
    parts = _glb_chunks(data)
    if parts is None:
        return data
    doc, blob = parts
    if len(doc.get("buffers", [])) != 1 or "uri" in doc["buffers"][0] or doc.get("images") or \
            doc.get("animations") or PACKED in doc.get("extensionsUsed", []) or not doc.get("bufferViews"):
        return data
    plain = doc["buffers"][0].get("byteLength")
    if not isinstance(plain, int) or plain > len(blob):
        return data
    for view in doc["bufferViews"]:
        off, size = view.get("byteOffset", 0), view.get("byteLength")
        if not isinstance(view, dict) or view.get("buffer") != 0 or "extensions" in view or \
                not isinstance(off, int) or not isinstance(size, int) or off < 0 or size < 0 or off + size > plain:
            return data
    tri, floats, quantised = _triangle_views(doc), _position_views(doc, True), _position_views(doc, False)
    out = bytearray()
    for i, view in enumerate(doc["bufferViews"]):
        off, size = view.get("byteOffset", 0), view["byteLength"]
        raw = blob[off:off + size]
        ext = {"byteOffset": len(out)}
        if i in tri and not view.get("byteStride") and size and size % (3 * tri[i]) == 0:
            raw = pack_triangles(raw, tri[i])
            ext.update(filter="triangles", width=tri[i])
        elif i in floats and view.get("byteStride", 12) % 4 == 0 and size % view.get("byteStride", 12) == 0:
            raw = pack_lanes(raw, view.get("byteStride", 12), 4)
            ext.update(filter="lanes", width=4, byteStride=view.get("byteStride", 12))
        elif i in quantised and view.get("byteStride") and size % view["byteStride"] == 0:
            raw = pack_repeats(raw, view["byteStride"])
            ext.update(filter="repeats", byteStride=view["byteStride"])
        ext["byteLength"] = len(raw)
        out += raw
        while len(out) % 4:
            out.append(0)
        view["extensions"] = {PACKED: ext}
    doc["buffers"][0] = dict(doc["buffers"][0], byteLength=len(out), extensions={PACKED: {"byteLength": plain}})
    for key in ("extensionsUsed", "extensionsRequired"):
        doc[key] = doc.get(key, []) + [PACKED]
    return _glb(doc, bytes(out))


def _glb(doc, blob):
    js = json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode()
    while len(js) % 4:
        js += b" "
    return (struct.pack("<III", GLB_MAGIC, 2, 28 + len(js) + len(blob)) + struct.pack("<II", len(js), GLB_JSON) +
            js + struct.pack("<II", len(blob), GLB_BIN) + blob)


def pack_file(src, data):
    if src.endswith(".json") and well_formed(data):
        return strip_whitespace(data)
    if src.endswith(".glb"):
        return pack_views(strip_animations(data))
    return data


def only_scenes(data, keep):
    """project.json listing only the scenes whose file is kept, in their order."""
    project = json.loads(data)
    project["scenes"] = [sc for sc in project.get("scenes", []) if os.path.basename(sc.get("path", "")) in keep]
    return json.dumps(project, separators=(",", ":"), ensure_ascii=False).encode()


def subset_font(src):
    import logging
    from fontTools import subset  # python3-fonttools (scripts/setup.sh installs it)
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # "FFTM dropped": fine
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(FONT_RANGES))
    subsetter.subset(font)
    buf = io.BytesIO()
    subset.save_font(font, buf, options)
    return buf.getvalue()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("src")
    ap.add_argument("dest")
    ap.add_argument("--font")
    ap.add_argument("--scenes", help="comma-separated scene file names to keep (others are left out)")
    args = ap.parse_args()
    if not os.path.isdir(args.src):
        sys.exit("pagedata: %s is not a folder" % args.src)
    keep_scenes = set(args.scenes.split(",")) if args.scenes else None
    wanted, raw, packed = set(), 0, 0
    for root, dirs, files in os.walk(args.src):
        dirs.sort()
        rel_root = os.path.relpath(root, args.src)
        for name in sorted(files):
            rel = os.path.normpath(os.path.join(rel_root, name))
            if keep_scenes is not None and os.path.dirname(rel) == "scenes" and name not in keep_scenes:
                continue
            src = os.path.join(root, name)
            with open(src, "rb") as f:
                data = f.read()
            out = pack_file(src, data)
            if keep_scenes is not None and rel == "project.json":
                out = only_scenes(data, keep_scenes)
            raw, packed = raw + len(data), packed + len(out)
            wanted.add(rel)
            write_if_changed(os.path.join(args.dest, rel), out)
    rel = os.path.join("fonts", "DejaVuSans.ttf")
    if args.font and rel not in wanted:  # a project's own face wins, as in the game
        with open(args.font, "rb") as f:
            raw += len(f.read())
        out = subset_font(args.font)
        packed += len(out)
        wanted.add(rel)
        write_if_changed(os.path.join(args.dest, rel), out)
    # What the source no longer has goes.
    for root, dirs, files in os.walk(args.dest, topdown=False):
        for name in files:
            rel = os.path.normpath(os.path.relpath(os.path.join(root, name), args.dest))
            if rel not in wanted:
                os.remove(os.path.join(root, name))
        for name in dirs:
            path = os.path.join(root, name)
            if not os.listdir(path):
                os.rmdir(path)
    print("pagedata: %d files, %d bytes -> %d bytes" % (len(wanted), raw, packed))


if __name__ == "__main__":
    main()
