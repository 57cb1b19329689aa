#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs each of them for a while:
#
#   scripts/fuzz.sh [SECONDS] [JOBS]   every target for SECONDS each (default 60), JOBS
#                                      processes per target (default 1)
#   scripts/fuzz.sh --ci               the short fixed budget of the test script
#
# Seeds come from data/, tests/fixtures and tests/fuzz/corpus (every reproducer is kept
# there); new inputs gather in build-fuzz/corpus/<target>, crashes in build-fuzz/crashes
# (build-fuzz-ci/ for --ci).
# Exits non-zero when a target finds a crash, or leaves files in its temporary folder (each
# run gets an empty one of its own: a target cleans up after itself).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${2:-1}
out="$PWD/build-fuzz"
layers=ON
if [ "$seconds" = "--ci" ]; then
  # The engine layer alone (a shorter build) and 15 seconds per target.
  seconds=15
  jobs=1
  out="$PWD/build-fuzz-ci"
  layers=OFF
fi

CC=clang CXX=clang++ cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DSTOMP_FUZZ_ALL_LAYERS=$layers >/dev/null
cmake --build "$out" -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
python3 tests/fuzz/seeds.py "$out/seeds"
mkdir -p "$out/crashes"

# Leaks are checked by the test script's sanitizer run; here a run is one input, and the
# data target keeps its engine state process-wide.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for t in data input options progress model; do
  mkdir -p "$out/corpus/$t"
  tmp="$out/tmp/$t"
  rm -rf "$tmp" && mkdir -p "$tmp"
  max_len=4096
  [ "$t" = data ] && max_len=262144
  [ "$t" = model ] && max_len=65536
  args=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$out/seeds/$t")
  log="$out/fuzz_$t.log"
  if [ "$jobs" -gt 1 ]; then
    args=(-jobs="$jobs" -workers="$jobs" "${args[@]}")
  fi
  echo "fuzz.sh: $t for ${seconds}s ($jobs job(s)), log in $log"
  # Jobs write their logs (fuzz-N.log) into the working folder.
  if ! (cd "$out" && TMPDIR="$tmp" "./fuzz_$t" "${args[@]}" >"$log" 2>&1); then
    echo "fuzz.sh: $t FOUND A FAULT; see $log and $out/crashes" >&2
    tail -40 "$log" >&2
    status=1
  fi
  # Executions of the run (of every job when there were several).
  # (No job logs after a single-job run: neither the missing files nor an empty count may end the script.)
  execs=$({ cat "$log" "$out"/fuzz-*.log 2>/dev/null || true; } |
          { grep -o 'stat::number_of_executed_units: *[0-9]*' || true; } | awk '{s += $2} END {print s + 0}')
  echo "fuzz.sh: $t: $execs executions"
  rm -f "$out"/fuzz-*.log
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "fuzz.sh: $t left files in its temporary folder $tmp:" >&2
    ls -A "$tmp" | head -5 >&2
    status=1
  fi
done
exit $status
