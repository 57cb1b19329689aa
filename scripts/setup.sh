#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with.
# Only what is missing is installed; safe to run again. Needs root (or sudo).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format python3 lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  libbullet-dev
  libopenal-dev
  libsdl2-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-dev libgles-dev mesa-utils
  xvfb xauth
  libstb-dev libtinygltf-dev
  python3-jsonschema
  emscripten dpkg-dev chromium python3-websockets binaryen brotli zopfli python3-fonttools
  clang libclang-rt-14-dev
)

exec "$(dirname "$0")/install-packages.sh" "setup" "${PACKAGES[@]}"
