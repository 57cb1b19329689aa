#!/usr/bin/env bash
# Installs what is missing, builds and plays. With a display: opens the game window.
# Without one: plays level 1 headless with the autoplay bot, prints the outcome and
# writes a screenshot of the last frame to out/level1.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target stomp

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/stomp "$@"
fi
mkdir -p out
echo "play.sh: no display; playing level 1 headless with the autoplay bot"
SDL_VIDEODRIVER=offscreen exec build/bin/stomp --headless --autoplay --scene 1 --frames 3600 \
  --screenshot out/level1.png "$@"
