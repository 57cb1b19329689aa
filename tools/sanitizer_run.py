#!/usr/bin/env python3
"""Runs one sanitizer test command, and runs it once more only when its sole fault is
LeakSanitizer's own: the tracer that stops the threads to look for leaks can itself die
(\"Tracer caught signal 11\") on a loaded machine, with nothing wrong in the program.

    tools/sanitizer_run.py -- COMMAND [ARGS...]

The command's output passes through. A run that also reports anything else (a leak found,
an AddressSanitizer or UndefinedBehaviorSanitizer report) is never run again: its exit
status is the script's. The second run's status is final either way.
"""
import subprocess
import sys

TRACER_FAULT = "Tracer caught signal 11"
# What a real fault of the program prints; any of these keeps the first run's verdict.
REAL_FAULTS = (
    "ERROR: LeakSanitizer: detected memory leaks",
    "ERROR: AddressSanitizer",
    "runtime error:",
    "ERROR: UndefinedBehaviorSanitizer",
)


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.stdout.decode("utf-8", "replace")
    sys.stdout.write(out)
    sys.stdout.flush()
    return p.returncode, out


def only_tracer_fault(out):
    return TRACER_FAULT in out and not any(f in out for f in REAL_FAULTS)


def main(argv):
    if len(argv) < 2 or argv[0] != "--":
        sys.exit("usage: tools/sanitizer_run.py -- COMMAND [ARGS...]")
    cmd = argv[1:]
    code, out = run(cmd)
    if code != 0 and only_tracer_fault(out):
        print("sanitizer_run: LeakSanitizer's tracer failed (%s), nothing else: running once more" % TRACER_FAULT,
              flush=True)
        code, out = run(cmd)
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
