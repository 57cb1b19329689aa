#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, a short run of the fuzz targets,
# then the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Layering (no upward includes, no module cycles) and formatting, before anything is built.
tools/check_layers.py
jobs=$(nproc)

# Warnings fail the build here (and only here; users' builds keep them as warnings).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTOMP_WERROR=ON -DSTOMP_UNITY=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DSTOMP_SANITIZE=ON -DSTOMP_BENCH=OFF -DSTOMP_WERROR=ON -DSTOMP_UNITY=ON
cmake --build build-asan -j "$jobs"
# The gui tests too (each starts its own Xvfb); leaks inside the system's graphics driver,
# SDL and D-Bus are suppressed by tests/lsan.supp, which says what each line covers.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "levels|gui"
# The window tests one at a time (each runs the game under Xvfb, which is heavy under the
# sanitizers). LeakSanitizer's tracer can die on a loaded machine with nothing wrong in the
# game: a run whose only fault is that runs once more (tools/sanitizer_run.py); a leak or
# any other report fails at once.
mapfile -t gui_tests < <(ctest --test-dir build-asan -N -L gui | sed -n 's/^ *Test *#[0-9]*: //p')
if [ "${#gui_tests[@]}" -eq 0 ]; then
  echo "test.sh: no window tests found in build-asan" >&2
  exit 1
fi
for name in "${gui_tests[@]}"; do
  tools/sanitizer_run.py -- ctest --test-dir build-asan --output-on-failure -R "^${name//./\\.}\$"
done
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# The level curve (every level on ten seeds) runs in the Release tree only; the sanitizer
# build plays one level to the same outcome frame as the Release build.
outcome() { "$1" --headless --autoplay --scene 1 | grep '^outcome:' || true; }
release=$(outcome build/bin/stomp)
sanitized=$(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 outcome build-asan/bin/stomp)
if [ -z "$release" ] || [ "$release" != "$sanitized" ]; then
  echo "test.sh: Release and sanitizer runs differ: '$release' vs '$sanitized'" >&2
  exit 1
fi

# A short run of each fuzz target (the long runs: scripts/fuzz.sh SECONDS).
scripts/fuzz.sh --ci

# The browser build (Bullet for WebAssembly is built once, into build-web/bullet) and its
# test in headless Chromium, which compares a scripted level with the native build's run.
# The playable ad links the same compiled code with fewer levels; its test opens its link.
STOMP_WEB_JOBS=$jobs scripts/web.sh build
store=https://example.com/stomp
STOMP_WEB_JOBS=$jobs scripts/web.sh playable --link "$store"
/usr/bin/python3 tests/web/browser_test.py --page build-web/page --native build/bin/stomp --out out/web \
  --playable build-web/playable/stomp-playable.html --link "$store"
echo "test.sh: all tests passed"
