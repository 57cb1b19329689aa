#!/usr/bin/env bash
# Installs what regenerating the art needs: Blender (models, rigs, animation, export), numpy
# (Blender's glTF exporter needs it) and gltfpack (quantises the exported files).
# Art only: building, playing and testing never need these. Safe to run again. Needs root (or sudo).
set -euo pipefail

PACKAGES=(blender python3-numpy gltfpack)

exec "$(dirname "$0")/../../scripts/install-packages.sh" "art setup" "${PACKAGES[@]}"
