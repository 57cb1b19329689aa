#!/usr/bin/env python3
"""Checks the source tree before a build: layering and formatting.

Layers point down only: app -> game -> kit -> platform. A file may include files of its own
layer or of a lower one, never of a higher one. Within the layers every folder is a module
(platform/audio, game/actors; a folder inside one, such as platform/input/web, belongs to it;
app, which holds sources of its own, is one module with app/web),
and the include graph between modules has no cycles. Every tracked C++ file is formatted with the
repository's .clang-format. A test file's anonymous namespace sits in a namespace named after
the file (RunnerTest.cpp: runner_test): the files of a test program share a compiler run in
batch builds (cmake/Unity.cmake), and must not see each other's helpers there.

Usage: tools/check_layers.py [--no-format]. Exit status 1 lists every fault found.
"""

import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAYERS = ["platform", "kit", "game", "app"]  # lowest first
CXX = (".cpp", ".h", ".hpp", ".cc", ".c")

# Module edges tolerated for now, each with the reason. Keep this list short and shrinking.
ALLOWED_EDGES = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def tracked_files():
    try:
        out = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout
        files = out.split()
    except (OSError, subprocess.CalledProcessError):
        files = []
        for d, dirs, names in os.walk(ROOT):
            dirs[:] = [x for x in dirs if not x.startswith(".") and not x.startswith("build")]
            files += [os.path.relpath(os.path.join(d, n), ROOT) for n in names]
    return sorted(f for f in files if f.endswith(CXX) and os.path.isfile(os.path.join(ROOT, f)))


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def module_of(path):
    """The module a file belongs to: its layer's first folder below the layer (platform/audio),
    or the layer itself for a layer that holds sources of its own (app). Subfolders count with
    their module (platform/input/web, app/web), so a circle through one is caught."""
    parts = os.path.dirname(path).split("/")
    if parts[0] in LAYERS and any(n.endswith(CXX) for n in os.listdir(os.path.join(ROOT, parts[0]))):
        return parts[0]
    return "/".join(parts[:2])


def resolve(src, inc):
    """The repository path an include names, or None for a system or generated header."""
    for cand in (inc, os.path.normpath(os.path.join(os.path.dirname(src), inc))):
        if os.path.isfile(os.path.join(ROOT, cand)):
            return cand
    return None


def find_cycles(graph):
    """Strongly connected components with more than one module (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def check_layers(files, faults):
    graph = {}
    for f in files:
        src_layer = layer_of(f)
        if src_layer is None:
            continue  # tests, benchmarks and tools may include any layer
        src_mod = module_of(f)
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as fh:
            for n, line in enumerate(fh, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(f, m.group(1))
                if target is None:
                    continue
                dst_layer = layer_of(target)
                if dst_layer is None:
                    faults.append(f"{f}:{n}: includes {target}, which is outside the layers")
                    continue
                if dst_layer > src_layer:
                    faults.append(f"{f}:{n}: upward include of {target} ({LAYERS[src_layer]} -> {LAYERS[dst_layer]})")
                dst_mod = module_of(target)
                if dst_mod != src_mod and (src_mod, dst_mod) not in ALLOWED_EDGES:
                    graph.setdefault(src_mod, {}).setdefault(dst_mod, f"{f}:{n}")
    for comp in find_cycles(graph):
        edges = [f"{a} -> {b} ({graph[a][b]})" for a in comp for b in comp if b in graph.get(a, {})]
        faults.append("module cycle: " + ", ".join(comp) + "\n    " + "\n    ".join(edges))


def check_test_namespaces(files, faults):
    for f in files:
        if not (f.startswith("tests/") and f.endswith("Test.cpp")) or f.startswith("tests/fuzz/"):
            continue
        stem = os.path.splitext(os.path.basename(f))[0]
        ns = re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", stem).lower()
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as fh:
            lines = fh.read().split("\n")
        for n, line in enumerate(lines, 1):
            if line.strip() == "namespace {" and (n < 2 or lines[n - 2].strip() != f"namespace {ns} {{"):
                faults.append(f"{f}:{n}: a test file's anonymous namespace goes inside `namespace {ns} {{`")


def check_format(files, faults):
    tool = shutil.which("clang-format")
    if not tool:
        faults.append("clang-format is not installed (scripts/setup.sh installs it)")
        return
    bad = []
    for i in range(0, len(files), 200):
        r = subprocess.run([tool, "--dry-run", "--Werror", *files[i:i + 200]], cwd=ROOT, capture_output=True,
                           text=True)
        if r.returncode != 0:
            for line in r.stderr.splitlines():
                m = re.match(r"^(.+?):\d+:\d+: (?:error|warning):", line)
                if m and m.group(1) not in bad:
                    bad.append(m.group(1))
            if not bad:
                faults.append("clang-format failed: " + r.stderr.strip())
    for f in bad:
        faults.append(f"{os.path.relpath(os.path.join(ROOT, f), ROOT)}: not formatted (run clang-format -i on it)")


def main():
    files = tracked_files()
    faults = []
    check_layers(files, faults)
    check_test_namespaces(files, faults)
    if "--no-format" not in sys.argv[1:]:
        check_format(files, faults)
    for fault in faults:
        print("check_layers: " + fault, file=sys.stderr)
    if faults:
        return 1
    print(f"check_layers: {len(files)} files, layering and formatting clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
