#!/bin/sh
# Frames per second of level 1 in a window under Xvfb at the default window size, and the
# peak memory (ru_maxrss) of a full headless bot run of level 1.
#   tools/measure_fps.sh [build dir] [frames]
set -eu
BIN="${1:-build}/bin/stomp"
FRAMES="${2:-600}"
INPUT=$(mktemp /tmp/stomp_fps_input.XXXXXX.json)
trap 'rm -f "$INPUT"' EXIT
echo '[{"frame": 2, "pointer": "down", "x": 0.5, "y": 0.3}]' > "$INPUT"

python3 - "$BIN" "$FRAMES" "$INPUT" <<'PY'
import resource, subprocess, sys, time
binary, frames, script = sys.argv[1], int(sys.argv[2]), sys.argv[3]

# First, alone, so that ru_maxrss of the children is this run's.
out = subprocess.run([binary, "--headless", "--autoplay", "--scene", "1"], capture_output=True, text=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(out.stdout.strip())
print(f"peak memory of a full headless bot run of level 1: {peak / 1024:.1f} MiB (ru_maxrss)")

def window_run(n):
    start = time.monotonic()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", binary, "--scene", "1",
                    "--frames", str(n), "--input", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start

# The difference of a short and a long run leaves out the start-up of Xvfb and the level.
# The window paces itself to the display (at most its refresh rate).
short, long_ = window_run(60), window_run(60 + frames)
print(f"window under Xvfb, 540x960: {frames} frames in {long_ - short:.2f} s = "
      f"{frames / (long_ - short):.1f} fps")
PY
