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
  emscripten dpkg-dev chromium python3-websockets binaryen brotli python3-fonttools
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
