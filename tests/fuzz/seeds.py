#!/usr/bin/env python3
"""Writes the fuzz seed corpora into OUT/<target>/: bundles made from data/ (each scene
first in its project with the parts it includes, each template) and from every project under tests/fixtures, the
input scripts, option lines and progress records kept in tests/fuzz/corpus, every model
file (.glb) of data/ and tests/fixtures with the page's packed form of each, and every
reproducer there."""
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import pagedata  # noqa: E402  (the page's packed model files)


def bundle(files):
    return "".join("=== %s\n%s%s" % (p, t, "" if t.endswith("\n") else "\n") for p, t in files)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def parts(data, rel, seen=None):
    """The parts a scene includes ({"include": path} objects), each once, with their own."""
    seen = [] if seen is None else seen

    def walk(v):
        if isinstance(v, dict):
            inc = v.get("include")
            if isinstance(inc, str) and inc not in seen and os.path.isfile(os.path.join(data, inc)):
                seen.append(inc)
                walk(json.loads(read(os.path.join(data, inc))))
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(json.loads(read(os.path.join(data, rel))))
    return [(q, read(os.path.join(data, q))) for q in seen]


def main(out):
    for t in ("data", "input", "options", "progress", "model"):
        d = os.path.join(out, t)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        # The kept reproducers and seeds.
        for name in sorted(os.listdir(os.path.join(CORPUS, t))):
            shutil.copy(os.path.join(CORPUS, t, name), d)

    data = os.path.join(ROOT, "data")
    project = json.loads(read(os.path.join(data, "project.json")))
    n = 0

    def put(files):
        nonlocal n
        n += 1
        with open(os.path.join(out, "data", "seed_%03d.txt" % n), "w", encoding="utf-8") as f:
            f.write(bundle(files))

    # Each shipped scene as the first of the project.
    for i, s in enumerate(project["scenes"]):
        p = dict(project)
        p["scenes"] = [s] + [x for j, x in enumerate(project["scenes"]) if j != i]
        put([("project.json", json.dumps(p)), (s["path"], read(os.path.join(data, s["path"])))] +
            parts(data, s["path"]))
    # Each template, placed in a one-object scene.
    for base, _, names in os.walk(os.path.join(data, "templates")):
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(base, name), data)
            p = dict(project)
            p["scenes"] = [{"name": "S", "path": "scenes/s.json"}]
            put([("project.json", json.dumps(p)), ("scenes/s.json", json.dumps({"objects": [{"template": rel}]})),
                 (rel, read(os.path.join(data, rel)))])
    # Each fixture project: its project file, first scene and up to two other files.
    fixtures = os.path.join(ROOT, "tests", "fixtures")
    for name in sorted(os.listdir(fixtures)):
        d = os.path.join(fixtures, name)
        pj = os.path.join(d, "project.json")
        if not os.path.isfile(pj):
            continue
        try:
            proj = json.loads(read(pj))
            first = proj["scenes"][0]["path"]
        except (ValueError, KeyError, IndexError, TypeError):
            continue
        files = [("project.json", read(pj))]
        if os.path.isfile(os.path.join(d, first)):
            files.append((first, read(os.path.join(d, first))))
        for base, _, names in os.walk(d):
            for f in sorted(names):
                rel = os.path.relpath(os.path.join(base, f), d)
                if len(files) < 4 and f.endswith(".json") and rel not in dict(files):
                    files.append((rel, read(os.path.join(base, f))))
        put(files)
    # Option lines from the help text's examples are in the corpus already; input scripts
    # from the fixtures too.
    for base, _, names in os.walk(fixtures):
        for f in sorted(names):
            if f.endswith(".json") and ("input" in f or "hold" in f):
                shutil.copy(os.path.join(base, f), os.path.join(out, "input", "fixture_%s" % f))
    for top in (os.path.join(ROOT, "data"), fixtures):
        for base, _, names in os.walk(top):
            for f in sorted(names):
                if f.endswith(".glb"):
                    rel = os.path.relpath(os.path.join(base, f), ROOT).replace(os.sep, "_")
                    shutil.copy(os.path.join(base, f), os.path.join(out, "model", rel))
                    # The page's packed form of the same file, when it has one.
                    with open(os.path.join(base, f), "rb") as src:
                        plain = src.read()
                    packed = pagedata.pack_views(pagedata.strip_animations(plain))
                    if packed != plain:
                        with open(os.path.join(out, "model", "packed_" + rel), "wb") as dst:
                            dst.write(packed)
    print("seeds: %d data bundles" % n)


if __name__ == "__main__":
    main(sys.argv[1])
