#!/usr/bin/env python3
"""Lays out the page's data folder: the project's data/ made compact for the download.

    tools/pagedata.py SRC DEST [--font TTF] [--scenes NAME,NAME...]

Every JSON file that is well-formed loses the white space between its tokens (nothing else:
keys, strings and the digits of each number stay as written, so the game's reader reads the
same document and reports the same errors by JSON pointer). A file the game's reader would
refuse as JSON (bad syntax, a key twice, NaN, a lone surrogate, a byte order mark, beyond the
reader's size limit) is copied as it is, so that the page shows the same message a desktop
run does. Every other file (images, sounds, models) is copied byte for byte.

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


def pack_file(src, data):
    if src.endswith(".json") and well_formed(data):
        return strip_whitespace(data)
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
