#!/usr/bin/env bash
# Installs what regenerating the art needs: Blender (models, rigs, animation, export), numpy
# (Blender's glTF exporter needs it) and gltfpack (quantises the exported files).
# Art only: building, playing and testing never need these. Safe to run again. Needs root (or sudo).
set -euo pipefail

PACKAGES=(blender python3-numpy gltfpack)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "art setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "art setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
