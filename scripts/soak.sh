#!/usr/bin/env bash
# A short soak: long runs with random input, reporting peak memory, so that growth shows
# as a difference between a short and a long run of the same kind.
#
#   scripts/soak.sh [FRAMES]   headless runs of level 1 for FRAMES/10 and FRAMES frames
#                              (default 100000), then window runs under Xvfb when
#                              xvfb-run is present (FRAMES/20 and FRAMES/5 frames)
#
# Uses the Release tree in build/ (built when missing). Figures: peak resident memory
# (MB) of each run; a flat soak shows nearly equal figures for the short and long runs.
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${1:-100000}
bin=build/bin/stomp
if [ ! -x "$bin" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Random presses and releases (fixed seed), with key presses that pause and go on.
python3 - "$frames" >"$tmp/input.json" <<'PY'
import json, random, sys
n = int(sys.argv[1])
r = random.Random(20)
events, f = [], 1
while f < n:
    events.append({"frame": f, "pointer": "down", "x": r.random(), "y": r.random()})
    f += r.randint(5, 240)
    events.append({"frame": f, "pointer": "up", "x": r.random(), "y": r.random()})
    f += r.randint(5, 120)
    if r.random() < 0.05:
        events.append({"frame": f, "key": "Space", "state": "down"})
        events.append({"frame": f + 1, "key": "Space", "state": "up"})
        f += 2
print(json.dumps(events))
PY

# Peak resident memory (MB) of the game in a run; PREFIX (an X server wrapper) is left out.
peak() {
  local prefix=()
  while [ "$1" != "--" ]; do prefix+=("$1"); shift; done
  shift
  "${prefix[@]}" /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || {
    echo "soak.sh: run failed: $*" >&2
    cat "$tmp/err" >&2
    exit 1
  }
  echo $(($(cat "$tmp/rss") / 1024))
}

for scene in 1 2; do
  short=$(peak -- "$bin" --headless --scene "$scene" --frames $((frames / 10)) --input "$tmp/input.json")
  long=$(peak -- "$bin" --headless --scene "$scene" --frames "$frames" --input "$tmp/input.json")
  echo "soak.sh: headless scene $scene: $((frames / 10)) frames ${short} MB, $frames frames ${long} MB"
done
if command -v xvfb-run >/dev/null; then
  wshort=$((frames / 20))
  wlong=$((frames / 5))
  short=$(peak xvfb-run -a -s "-screen 0 1080x1920x24" -- "$bin" --scene 1 --frames "$wshort" --input "$tmp/input.json")
  long=$(peak xvfb-run -a -s "-screen 0 1080x1920x24" -- "$bin" --scene 1 --frames "$wlong" --input "$tmp/input.json")
  echo "soak.sh: window scene 1: $wshort frames ${short} MB, $wlong frames ${long} MB"
fi
