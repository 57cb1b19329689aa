#!/bin/sh
# Frames per second of level 1 in a window under Xvfb (a phone's 390x844 unless STOMP_FPS_SIZE
# says otherwise), and the peak memory (ru_maxrss) of a full headless bot run of level 1.
#   tools/measure_fps.sh [build dir] [frames] [other build dir]
# With another build dir (say an older commit's, built in a scratch worktree), both are
# measured in turns, STOMP_FPS_ROUNDS times (default 3), so that both see the same load on
# the machine. Besides the frame rate, each run reports the CPU time a frame takes over all
# of the process's threads (the software rasteriser's included): less sensitive to load.
set -eu
BUILDS="${1:-build}"
FRAMES="${2:-600}"
[ $# -ge 3 ] && BUILDS="$BUILDS $3"
INPUT=$(mktemp /tmp/stomp_fps_input.XXXXXX.json)
trap 'rm -f "$INPUT"' EXIT
echo '[{"frame": 2, "pointer": "down", "x": 0.5, "y": 0.3}]' > "$INPUT"

python3 - "$FRAMES" "$INPUT" "${STOMP_FPS_SIZE:-390x844}" "${STOMP_FPS_ROUNDS:-3}" $BUILDS <<'PY'
import os, resource, subprocess, sys, time
frames, script, size, rounds, builds = int(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
binaries = [os.path.join(b, "bin", "stomp") for b in builds]
env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")

# First, alone, so that ru_maxrss of the children is this run's.
out = subprocess.run([binaries[0], "--headless", "--autoplay", "--scene", "1"], capture_output=True, text=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(out.stdout.strip())
print(f"peak memory of a full headless bot run of level 1: {peak / 1024:.1f} MiB (ru_maxrss)")

def window_run(binary, n):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", binary, "--scene", "1",
                    "--frames", str(n), "--input", script, "--size", size], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return time.monotonic() - start, cpu

# The difference of a short and a long run leaves out the start-up of Xvfb and the level.
# The window paces itself to the display (at most its refresh rate).
results = {b: [] for b in binaries}
for _ in range(rounds):
    for b in binaries:
        (w0, c0), (w1, c1) = window_run(b, 60), window_run(b, 60 + frames)
        results[b].append((frames / (w1 - w0), 1000.0 * (c1 - c0) / frames))
for b in binaries:
    runs = results[b]
    fps = ", ".join(f"{f:.1f}" for f, _ in runs)
    cpu = sorted(c for _, c in runs)[len(runs) // 2]
    print(f"{b}: window under Xvfb, {size}: {frames} frames, fps per round {fps} "
          f"(best {max(f for f, _ in runs):.1f}); CPU per frame {cpu:.1f} ms (median)")
PY
