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
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE levels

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
