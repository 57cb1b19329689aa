#!/usr/bin/env python3
"""Reading large level data: wall time and peak memory of the runner on generated data.

    bench/large_data.py [--bin build/bin/stomp] [--mb 50] [--keys 160000]

Writes into a scratch folder (removed afterwards):
  - a legal scene of about --mb megabytes (street blocks: objects with children, a mesh,
    a collider), loaded by a headless run of one frame and read by --check;
  - a scene whose one object holds --keys unknown keys, which the reader must reject.
Each line gives the wall time and the child's peak resident memory (maxrss).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def block(i):
    """One street block, about 1 KB of text: a building with a roof and a sign."""
    x, z = (i % 40) * 6.0, (i // 40) * 6.0
    return {
        "name": "Block %d" % i,
        "id": "block%d" % i,
        "position": [x, 0.0, z],
        "rotation": [0.0, (i * 37) % 360, 0.0],
        "components": [
            {"type": "MeshRenderer", "mesh": "Cube", "castShadows": False},
            {"type": "BoxCollider", "size": [4.0, 3.0, 4.0], "center": [0.0, 1.5, 0.0]},
        ],
        "children": [
            {"name": "Roof", "position": [0.0, 3.2, 0.0], "scale": [4.2, 0.4, 4.2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
            {"name": "Sign", "position": [0.0, 1.0, 2.1], "scale": [1.5, 0.5, 0.1],
             "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
        ],
    }


def project(folder, scene):
    os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
    with open(os.path.join(folder, "project.json"), "w") as f:
        json.dump({"scenes": [{"name": "Big", "path": "scenes/big.json"}]}, f)
    with open(os.path.join(folder, "scenes", "big.json"), "w") as f:
        f.write(scene)
    return os.path.getsize(os.path.join(folder, "scenes", "big.json"))


def large_scene(mb):
    parts, size, i = [], 0, 0
    while size < mb * 1_000_000:
        text = json.dumps(block(i), indent=1)
        parts.append(text)
        size += len(text) + 2
        i += 1
    return '{"name": "Big", "objects": [\n' + ",\n".join(parts) + "\n]}\n", i


def unknown_keys(n):
    keys = ", ".join('"k%d": %d' % (k, k) for k in range(n))
    return '{"name": "Keys", "objects": [{"name": "Many", %s}]}\n' % keys


def run(args):
    """Runs one child; returns (exit code, seconds, peak MB of that child, its stderr)."""
    with tempfile.TemporaryFile(mode="w+") as err:
        start = time.monotonic()
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=err,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null"))
        _, status, usage = os.wait4(p.pid, 0)
        seconds = time.monotonic() - start
        p.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        return p.returncode, seconds, usage.ru_maxrss / 1024.0, err.read()


def report(what, size, result, expect):
    code, seconds, mb, err = result
    ok = "ok" if code == expect else "UNEXPECTED exit %d (wanted %d): %s" % (code, expect, err.strip()[:300])
    print("%-34s %7.1f MB text  %7.2f s  peak %7.1f MB  %s" % (what, size / 1e6, seconds, mb, ok))
    return code == expect


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin", "stomp"))
    ap.add_argument("--mb", type=float, default=50)
    ap.add_argument("--keys", type=int, default=160000)
    a = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="stomp_large_")
    good = True
    try:
        keys = os.path.join(scratch, "keys")
        size = project(keys, unknown_keys(a.keys))
        good &= report("%d unknown keys (--check)" % a.keys, size,
                       run([a.bin, "--check", "--data", keys]), 3)

        big = os.path.join(scratch, "big")
        text, count = large_scene(a.mb)
        size = project(big, text)
        del text
        good &= report("scene of %d blocks (--check)" % count, size, run([a.bin, "--check", "--data", big]), 0)
        good &= report("scene of %d blocks (1 frame)" % count, size,
                       run([a.bin, "--headless", "--data", big, "--frames", "1"]), 0)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
